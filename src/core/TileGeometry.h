#pragma once
// Where tiles lie on the model, found from the faces' places rather than from the texture net:
// the tile a footprint reaches past a face's edge (folded over the edge onto the neighbouring
// face of the same box), and the tile across the model's vertical centre plane.

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}

namespace Main::View {
class BodyPart;
class Pixel;
}  // namespace Main::View

namespace Main::Controller {

// Tile [i, j] of the part; for i, j outside it, the tile the face's plane reaches when folded
// over the edge it crosses onto the box's next face, and on over that face's edge while it is
// still outside (a thin box wraps round). Null past a corner (outside in both directions at
// once), where no face continues the square.
View::Pixel* TileAcrossEdges(const View::BodyPart& part, int i, int j);

// The square of size x size tiles around `centre` (even sizes reach one more tile up and to the
// right than down and to the left): clipped to the centre's face, or folded over its edges.
void SquareAround(View::Pixel& centre, int size, bool crossEdges, std::vector<View::Pixel*>& out);

// The model's mirror image: a tile's centre reflected in the plane x = 0 of the model's root
// frame, matched to the nearest tile of the same layer facing the reflected way. Faces drawn a
// second time (the elytra's mirrored wing) take part through their aliases and answer with the
// tile they show.
class MirrorMap {
public:
    explicit MirrorMap(const Engine::Transform& modelRoot);

    const Engine::Transform* root() const { return rootTransform; }
    // Null when no tile lies near the reflected place.
    View::Pixel* Mirror(const View::Pixel& tile) const;

private:
    struct Face {
        View::BodyPart* part = nullptr;  // the part whose tiles this face shows
        glm::mat4 worldToFace{1.0f};
        glm::mat4 faceToWorld{1.0f};
        glm::vec3 normal{0.0f};  // outwards, in the root frame
    };
    const Engine::Transform* rootTransform = nullptr;
    glm::mat4 rootToWorld{1.0f};
    glm::mat4 worldToRoot{1.0f};
    std::vector<Face> faces;

    void Collect(const Engine::Transform& node);
    void Add(const Engine::Transform& face, View::BodyPart& shows);
    glm::vec3 Outward(const Engine::Transform& face) const;
};

}  // namespace Main::Controller
