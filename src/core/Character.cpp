#include "core/Character.h"

#include <algorithm>
#include <array>

#include "core/BodyPart.h"
#include "core/TextureUtility.h"
#include "core/UndoRedoController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Main::View {

namespace {

// One mirrored copy of the older format's conversion: every pixel (x, y) of the 64x32 picture
// with x in [x0, x1] and y in [y0, y1] goes to (mirror - x, y) of the skin.
struct MirrorCopy {
    int x0, x1, y0, y1, mirror;
};

// The right leg and the right arm become the left ones (texture rows, from the bottom).
constexpr std::array<MirrorCopy, 10> kMirrorCopies = {{
    {0, 3, 0, 11, 27},    // right leg, right side -> left leg, left side
    {4, 7, 0, 15, 27},    // right leg, front and top -> left leg, front and top
    {8, 11, 0, 11, 27},   // right leg, left side -> left leg, right side
    {12, 15, 0, 11, 43},  // right leg, back -> left leg, back
    {8, 11, 12, 15, 35},  // right leg, bottom -> left leg, bottom
    {40, 43, 0, 11, 83},  // right arm, right side -> left arm, left side
    {44, 47, 0, 15, 83},  // right arm, front and top -> left arm, front and top
    {48, 51, 0, 11, 83},  // right arm, left side -> left arm, right side
    {52, 55, 0, 11, 99},  // right arm, back -> left arm, back
    {48, 51, 12, 15, 91}, // right arm, bottom -> left arm, bottom
}};

}  // namespace

void Character::Awake() {
    InitDefaultSkin();
    InitBodyParts();
    tryAutoLoad = false;
}

void Character::Update() {
    if (tryAutoLoad) return;
    AutoLoad();
    tryAutoLoad = true;
}

void Character::InitDefaultSkin() {
    skin = TextureUtility::LoadBuiltIn(runtime(), "Skins/empty");
    if (!TextureUtility::HasSize(skin, kSize, kSize)) skin = std::make_shared<Engine::Texture>(kSize, kSize);
    blankTexture = TextureUtility::LoadBuiltIn(runtime(), "Skins/blank");
    steveTexture = TextureUtility::LoadBuiltIn(runtime(), "Skins/steve");
    LoadSteveSkin();
}

void Character::InitBodyParts() {
    bodyParts = gameObject().GetComponentsInChildren<BodyPart>(true);
    ShowArms(slimArms);
}

bool Character::HasSlimArms() const { return skin && skin->GetPixel32(50, 44).a == 0; }

void Character::ShowArms(bool slim) {
    slimArms = slim;
    for (Engine::Transform* box : wideArmBoxes) {
        if (box) box->gameObject().SetActive(!slim);
    }
    for (Engine::Transform* box : slimArmBoxes) {
        if (box) box->gameObject().SetActive(slim);
    }
    const auto& hidden = slim ? wideArmBoxes : slimArmBoxes;
    editedFaces.clear();
    for (BodyPart* face : bodyParts) {
        Engine::Transform* box = face ? face->transform().parent() : nullptr;
        if (std::find(hidden.begin(), hidden.end(), box) == hidden.end()) editedFaces.push_back(face);
    }
}

void Character::TakeSkin() {
    colorMaps = skin->GetPixels();
    if (HasSlimArms() != slimArms) ShowArms(!slimArms);
}

void Character::LoadSteveSkin() {
    if (tryAutoLoad) designReplacing.Raise();
    if (auto fresh = TextureUtility::LoadBuiltIn(runtime(), "Skins/steve")) steveTexture = fresh;
    Paint64x64TextureOnSkin(steveTexture);
    TakeSkin();
}

void Character::LoadBlankSkin() {
    if (tryAutoLoad) designReplacing.Raise();
    Paint64x32TextureOnSkin(blankTexture);
    TakeSkin();
}

Engine::Color Character::GetColor(int x, int y) const { return ColorMapAt(colorMaps, skin ? skin->width() : 0, x, y); }

void Character::Paint64x64TextureOnSkin(const std::shared_ptr<Engine::Texture>& s) {
    if (!TextureUtility::HasSize(s, kSize, kSize) || !skin) return;
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) skin->SetPixel32(x, y, s->GetPixel32(x, y));
    }
}

void Character::Paint64x32TextureOnSkin(const std::shared_ptr<Engine::Texture>& s) {
    if (!TextureUtility::HasSize(s, kSize, kSize / 2) || !skin) return;
    const Engine::Color32 clear{0, 0, 0, 0};
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) skin->SetPixel32(x, y, clear);
    }
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize / 2; ++y) skin->SetPixel32(x, y + kSize / 2, s->GetPixel32(x, y));
    }
    for (const MirrorCopy& copy : kMirrorCopies) {
        for (int x = copy.x0; x <= copy.x1; ++x) {
            for (int y = copy.y0; y <= copy.y1; ++y) skin->SetPixel32(copy.mirror - x, y, s->GetPixel32(x, y));
        }
    }
}

void Character::HandleTexture(const std::shared_ptr<Engine::Texture>& texture) {
    const char* message = nullptr;
    const bool taken = TextureUtility::HasSize(texture, kSize, kSize / 2) || TextureUtility::HasSize(texture, kSize, kSize);
    if (taken && tryAutoLoad) designReplacing.Raise();
    if (TextureUtility::HasSize(texture, kSize, kSize / 2)) {
        Paint64x32TextureOnSkin(texture);
        message = "New Skin Loaded: 64x32";
    } else if (TextureUtility::HasSize(texture, kSize, kSize)) {
        Paint64x64TextureOnSkin(texture);
        message = "New Skin Loaded: 64x64";
    } else {
        skinNotice.Raise(SkinNotice::WrongSize);
        Engine::Log::Info("Incorrect Size");
        return;
    }
    TakeSkin();
    // The strokes recorded before belong to the skin that was replaced.
    if (auto* undo = Controller::UndoRedoController::Instance(runtime())) undo->InitStacks();
    skinReloaded.Raise();
    Engine::Log::Info("{}", message);
}

ColorGrid Character::CurrentPixelColors() const { return ReadTiles(editedFaces, kSize, kSize); }

void Character::Colorize(ColorGrid& skinGrid, const BodyPart& bp, int i, int j) { View::Colorize(skinGrid, bp, i, j); }

void Character::UpdateSkinFromPixels() {
    if (!skin) return;
    PaintGrid(CurrentPixelColors(), *skin);
    colorMaps = skin->GetPixels();
}

void Character::RefreshFaces() {
    for (BodyPart* face : bodyParts) {
        if (face && face->HasPixelsData()) face->RefreshSkinData();
    }
}

}  // namespace Main::View
