/*
 * Checks where widgets end up on screen under anchors, canvas scaling, parent scaling and layout
 * groups, and which triangles an image builds inside its rectangle. The tests build a canvas in a
 * Runtime, place widgets through AddRect and compare the results with numbers worked out by hand.
 * Screen coordinates start at the bottom-left corner with y pointing up, and the screen is 1280 x
 * 720 unless a test changes it. No frame is stepped: after a field, the screen size or an active
 * flag changes, the next query has to give the new result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {
namespace {

// The tolerance of a thousandth of a pixel absorbs float rounding from the anchor and scale
// arithmetic. The four checks don't stop at the first failure, so a wrong rectangle is reported on
// every side that is off.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

// The tables fill this by position, so the field order matters. The size is added to the span
// between the anchors: -20 on a widget stretched over 1280 gives 1260, while with equal anchors it
// is the size itself.
struct Placement {
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
};

RectTransform& AddRect(Runtime& runtime, Transform& parent, const Placement& p, const std::string& name = "widget") {
    SceneObject& object = runtime.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(p.anchorMin, p.anchorMax);
    rect.pivot = p.pivot;
    rect.anchoredPosition = p.position;
    rect.sizeDelta = p.size;
    return rect;
}

// A widget pinned by its top-left corner to the canvas's top-left corner.
const Placement kTopLeftPanel{{0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 400}};

// One placement with the screen rectangles, in pixels, expected at the two window sizes.
struct AnchorCase {
    const char* name;
    bool scaleWithScreen;
    Placement placement;
    Rect at1280x720;
    Rect at800x600;
};

// For "top-right corner" the anchor is at (1280, 720) and the offset puts the pivot at (1275,
// 715), so a 100 x 50 box starts at (1175, 665). When scaled by 0.625 the box is 62.5 x 31.25 and
// the margin 3.125, so at 800 x 600 it starts at 800 - 3.125 - 62.5 = 734.375.
TEST(UiLayout, AnchoredWidgetsLandWhereExpectedAtTwoWindowSizes) {
    const AnchorCase cases[] = {
        {"stretch inset 10",
         false,
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
         {10, 10, 1260, 700},
         {10, 10, 780, 580}},
        {"top-right corner",
         false,
         {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50}},
         {1175, 665, 100, 50},
         {695, 545, 100, 50}},
        {"bottom-left corner", false, {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {40, 40}}, {20, 30, 40, 40}, {20, 30, 40, 40}},
        {"centred",
         false,
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
         {540, 310, 200, 100},
         {300, 250, 200, 100}},
        {"centre pivot offset",
         false,
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {10, -10}, {200, 100}},
         {650, 250, 200, 100},
         {410, 190, 200, 100}},
        {"top bar", false, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}}, {0, 660, 1280, 60}, {0, 540, 800, 60}},
        // Scale 0.625 at 800 wide: the canvas is 1280 x 960 units there.
        {"scaled top-right",
         true,
         {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50}},
         {1175, 665, 100, 50},
         {734.375f, 565.625f, 62.5f, 31.25f}},
        {"scaled stretch",
         true,
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
         {10, 10, 1260, 700},
         {6.25f, 6.25f, 787.5f, 587.5f}},
    };
    for (const AnchorCase& c : cases) {
        // A new runtime for each case brings the screen back to 1280 x 720, which the first check
        // expects.
        Runtime runtime;
        SceneObject& root = runtime.CreateObject("canvas");
        auto& canvas = root.AddComponent<Canvas>();
        if (c.scaleWithScreen) canvas.scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
        RectTransform& widget = AddRect(runtime, root.transform(), c.placement);
        ExpectRect(widget.GetScreenRect(), c.at1280x720, std::string(c.name) + " at 1280x720");
        // The same widget is measured again after the resize, so a rectangle remembered from the
        // first query would fail.
        runtime.screen() = {800, 600};
        ExpectRect(widget.GetScreenRect(), c.at800x600, std::string(c.name) + " at 800x600");
    }
}

// The scaling mode compares the screen with 1280 x 720. A match of 0 follows the width, 1 the
// height, and values between blend the two ratios as powers: for 2560 x 720 they are 2 and 1, so
// 0.5 gives the square root of 2, not 1.5. A negative constant scale and an empty screen both fall
// back to 1.
TEST(UiLayout, CanvasScaleFollowsItsMode) {
    struct Case {
        Canvas::ScaleMode mode;
        float constant, match;
        Screen screen;
        float expected;
    } cases[] = {
        {Canvas::ScaleMode::ConstantPixelSize, 2.0f, 0.0f, {1280, 720}, 2.0f},
        {Canvas::ScaleMode::ConstantPixelSize, -1.0f, 0.0f, {1280, 720}, 1.0f},
        {Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.0f, {2560, 1440}, 2.0f},
        {Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.0f, {2560, 720}, 2.0f},
        {Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 1.0f, {2560, 720}, 1.0f},
        {Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.5f, {2560, 720}, std::numbers::sqrt2_v<float>},
        {Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.0f, {0, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        Runtime runtime;
        runtime.screen() = c.screen;
        auto& canvas = runtime.CreateObject("canvas").AddComponent<Canvas>();
        canvas.scaleMode = c.mode;
        canvas.constantScale = c.constant;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f) << c.screen.width << "x" << c.screen.height;
        // The canvas rectangle is in units, so multiplying by the scale must give back the pixels:
        // 1280 units at scale 2 make 2560. An empty screen has no width to compare.
        if (c.screen.width > 0) {
            EXPECT_NEAR(canvas.rect().width * canvas.scaleFactor(), float(c.screen.width), 1e-2f);
        }
    }
}

// The parent is 400 x 300 with its pivot on the screen centre (640, 360). At half scale with a
// centred pivot it starts at (640 - 100, 360 - 75) = (540, 285). The child's inset of 10 units
// shrinks with it to 5 pixels, which gives 545 and 290.
TEST(UiLayout, ChildrenFollowParentAndScaleAboutThePivot) {
    struct Case {
        glm::vec2 parentPivot;
        float scale;
        Rect parent, child;
    } cases[] = {
        {{0, 0}, 1.0f, {640, 360, 400, 300}, {650, 370, 380, 280}},
        {{0, 0}, 0.5f, {640, 360, 200, 150}, {645, 365, 190, 140}},        // the bottom-left corner stays
        {{0.5f, 0.5f}, 0.5f, {540, 285, 200, 150}, {545, 290, 190, 140}},  // the centre stays
        {{0.5f, 0.5f}, 0.0f, {640, 360, 0, 0}, {640, 360, 0, 0}},
    };
    for (const Case& c : cases) {
        Runtime runtime;
        SceneObject& root = runtime.CreateObject("canvas");
        root.AddComponent<Canvas>();
        RectTransform& parent =
            AddRect(runtime, root.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, c.parentPivot, {0, 0}, {400, 300}});
        parent.transform().SetLocalScale({c.scale, c.scale, 1});
        RectTransform& child = AddRect(runtime, parent.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
        std::string what = "scale " + std::to_string(c.scale);
        ExpectRect(parent.GetScreenRect(), c.parent, what);
        ExpectRect(child.GetScreenRect(), c.child, what);
        glm::vec2 centre = child.GetScreenRect().center();
        // Mapping the centre back must give the child's local centre. At scale 0 the transform has
        // no inverse, and the expected answer is a plain 0 rather than an infinity or NaN.
        EXPECT_NEAR(child.ScreenToLocal(centre).x, c.scale == 0.0f ? 0.0f : child.rect().center().x, 1e-3f);
    }
}

// A 400 x 400 panel in the screen's top-left corner with 56 cells in seven columns, which makes
// eight full rows. The members depend on one another in declaration order, and the constructor
// body sets up the grid before adding the cells.
struct UiGridLayout : ::testing::Test {
    Runtime runtime;
    SceneObject& root = runtime.CreateObject("canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    RectTransform& panel = AddRect(runtime, root.transform(), kTopLeftPanel, "palette");
    GridLayoutGroup& grid = panel.gameObject().AddComponent<GridLayoutGroup>();
    std::vector<RectTransform*> cells;

    UiGridLayout() {
        grid.cellSize = {40, 40};
        grid.spacing = {4, 4};
        grid.padding.left = 8;
        grid.padding.top = 6;
        grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 7;
        for (int i = 0; i < 56; ++i) {
            // The cells start out centred and 10 x 10, so one that the grid failed to place or
            // resize would not match the expected 40 x 40 rectangle.
            cells.push_back(
                &AddRect(runtime, panel.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}}));
            cells.back()->gameObject().AddComponent<Image>();
        }
    }

    // The cell at (column, row), from the panel's top-left corner, with the default padding.
    static Rect Cell(int column, int row, float left = 8.0f) {
        // The step of 44 is a cell of 40 plus the gap of 4, counted down from the screen's top
        // edge less the top padding. Row 0 has its top at 714 and, as y points up, its rectangle
        // starts at 674.
        float top = 720.0f - 6.0f - 44.0f * float(row);
        return {left + 44.0f * float(column), top - 40.0f, 40.0f, 40.0f};
    }
};

TEST_F(UiGridLayout, SevenColumnsOfFiftySixCellsFillRowByRow) {
    // Runs the layout pass directly, in place of a frame.
    runtime.GetService<EventSystem>().UpdateLayout();
    for (int i = 0; i < 56; ++i)
        ExpectRect(cells[size_t(i)]->GetScreenRect(), Cell(i % 7, i / 7), "cell " + std::to_string(i));
}

// Starting from the right, cell 0 lands in column 6; starting from the bottom, it lands in row 7.
// When columns are filled first, eight cells go into column 0, so cell 9 is the second one in
// column 1.
TEST_F(UiGridLayout, CornerAxisConstraintAndAlignmentChangeTheOrder) {
    struct Case {
        const char* name;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        GridLayoutGroup::Constraint constraint;
        TextAnchor alignment;
        int cell, column, row;
        // Screen x of column 0's left edge: the padding of 8, plus the spare width on that side
        // when the grid is centred.
        float left;
    } cases[] = {
        {"upper right", GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount, TextAnchor::UpperLeft, 0, 6, 0, 8},
        {"lower left", GridLayoutGroup::Corner::LowerLeft, GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount, TextAnchor::UpperLeft, 0, 0, 7, 8},
        {"columns first", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical,
         GridLayoutGroup::Constraint::FixedColumnCount, TextAnchor::UpperLeft, 9, 1, 1, 8},
        // 392 units of width hold 9 cells of 40 with gaps of 4.
        {"flexible", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::Flexible, TextAnchor::UpperLeft, 9, 0, 1, 8},
        // 304 wide in 392: 44 to spare on each side.
        {"centred", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount, TextAnchor::UpperCenter, 8, 1, 1, 52},
    };
    for (const Case& c : cases) {
        // The cases share one grid, so each sets all four fields. The column count stays at 7 from
        // the fixture, and the flexible case must ignore it to fit nine.
        grid.startCorner = c.corner;
        grid.startAxis = c.axis;
        grid.constraint = c.constraint;
        grid.childAlignment = c.alignment;
        ExpectRect(cells[size_t(c.cell)]->GetScreenRect(), Cell(c.column, c.row, c.left), c.name);
    }
}

// Hiding the first cell moves the later ones up by one place: cell 1 takes the first slot, and
// cell 8 becomes the eighth active cell, which starts the second row.
TEST_F(UiGridLayout, InactiveCellsLeaveNoGap) {
    cells[0]->gameObject().SetActive(false);
    ExpectRect(cells[1]->GetScreenRect(), Cell(0, 0), "first active cell");
    ExpectRect(cells[8]->GetScreenRect(), Cell(0, 1), "cell 8");
}

// A 300 x 300 panel in the screen's top-left corner, left without a layout group so that a test
// can add the one it needs.
struct UiStackLayout : ::testing::Test {
    Runtime runtime;
    SceneObject& root = runtime.CreateObject("canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    RectTransform& panel = AddRect(runtime, root.transform(), {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 300}}, "panel");

    // The children are created in the order of the sizes, and that is the order in which the
    // layout groups place them.
    std::vector<RectTransform*> AddChildren(std::initializer_list<glm::vec2> sizes) {
        std::vector<RectTransform*> children;
        for (glm::vec2 size : sizes) {
            children.push_back(
                &AddRect(runtime, panel.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size}));
        }
        return children;
    }
};

TEST_F(UiStackLayout, VerticalLayoutSkipsInactiveChildren) {
    auto& column = panel.gameObject().AddComponent<VerticalLayoutGroup>();
    column.padding = {5, 5, 5, 5};
    column.spacing = 10;
    // With expansion off, spare room is not shared out among the children, so they stack from the
    // top at their own sizes.
    column.childForceExpandWidth = false;
    column.childForceExpandHeight = false;
    auto children = AddChildren({{100, 20}, {100, 30}, {100, 40}});
    // Distance from the panel's top edge, which is at y 720, to the child's top edge.
    auto top = [&](RectTransform* child) { return 720.0f - child->GetScreenRect().yMax(); };

    EXPECT_NEAR(top(children[2]), 5 + 20 + 10 + 30 + 10, 1e-3f);
    // The hidden child gives up both its height of 30 and one gap of 10, so the third child's top
    // goes from 75 to 35.
    children[1]->gameObject().SetActive(false);
    EXPECT_NEAR(top(children[2]), 5 + 20 + 10, 1e-3f);
    ExpectRect(children[2]->GetScreenRect(), {5, 720 - 35 - 40, 100, 40}, "after the hidden one");
    // Showing it again must restore the earlier position exactly, so hiding leaves nothing behind.
    children[1]->gameObject().SetActive(true);
    EXPECT_NEAR(top(children[2]), 75, 1e-3f);
}

// Expanding splits the 300 of width into three slots of 100. A child of 50 centred in its slot
// starts 25 in; packed to the right, the three take 150 and start at 150. A controlled child that
// is not expanded gets its preferred width, which is 0 for a bare rectangle.
TEST_F(UiStackLayout, HorizontalLayoutSizesAndAlignsChildren) {
    struct Case {
        const char* name;
        bool controlWidth, expandWidth;
        TextAnchor alignment;
        float x[3], width[3];
    } cases[] = {
        {"controlled and expanded", true, true, TextAnchor::UpperLeft, {0, 100, 200}, {100, 100, 100}},
        {"slots, children keep size", false, true, TextAnchor::UpperLeft, {0, 100, 200}, {50, 50, 50}},
        {"slots, centred in them", false, true, TextAnchor::UpperCenter, {25, 125, 225}, {50, 50, 50}},
        {"packed right", false, false, TextAnchor::UpperRight, {150, 200, 250}, {50, 50, 50}},
        {"controlled, preferred 0", true, false, TextAnchor::UpperLeft, {0, 0, 0}, {0, 0, 0}},
    };
    auto& row = panel.gameObject().AddComponent<HorizontalLayoutGroup>();
    auto children = AddChildren({{50, 20}, {50, 20}, {50, 20}});
    for (const Case& c : cases) {
        // A case that controls the width overwrites the children's sizes, so they are put back to
        // 50 before the next one.
        for (RectTransform* child : children) child->sizeDelta = {50, 20};
        row.childControlWidth = c.controlWidth;
        row.childForceExpandWidth = c.expandWidth;
        row.childAlignment = c.alignment;
        for (size_t i = 0; i < 3; ++i) {
            Rect r = children[i]->GetScreenRect();
            EXPECT_NEAR(r.x, c.x[i], 1e-3f) << c.name << " child " << i;
            EXPECT_NEAR(r.width, c.width[i], 1e-3f) << c.name << " child " << i;
        }
    }
}

// Takes the vertices three at a time and adds up half the cross product of two edges. The absolute
// value makes the winding irrelevant, and overlapping triangles count twice, so an overlap shows
// up as too much area. An empty list gives 0.
float TriangleArea(const std::vector<Image::Vertex>& v) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        glm::vec2 a = v[i + 1].position - v[i].position;
        glm::vec2 b = v[i + 2].position - v[i].position;
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

// Amounts outside 0 to 1 are clamped, and NaN reads back as 0. The bar is 100 x 20, so its full
// area is 2000 and a quarter fill must cover 500.
TEST(UiImage, FillAmountIsClampedAndShapesTheFill) {
    const struct {
        float set, read;
    } amounts[] = {{-1.0f, 0.0f}, {0.25f, 0.25f}, {2.0f, 1.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
    Runtime runtime;
    SceneObject& root = runtime.CreateObject("canvas");
    root.AddComponent<Canvas>();
    RectTransform& bar =
        AddRect(runtime, root.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 20}});
    auto& image = bar.gameObject().AddComponent<Image>();
    image.type = Image::Type::Filled;
    for (auto amount : amounts) {
        image.SetFillAmount(amount.set);
        EXPECT_EQ(image.fillAmount(), amount.read) << amount.set;
        EXPECT_NEAR(TriangleArea(image.Triangles()), 2000.0f * amount.read, 1e-2f) << amount.set;
    }

    image.SetFillAmount(0.25f);
    // The bar runs from x -50 to 50 around its centred pivot, so a quarter filled from the right
    // starts at 25. The texture coordinates start at 0.75, which means the picture is cropped and
    // not squeezed into the filled part.
    image.fillOrigin = Image::Right;
    for (const Image::Vertex& v : image.Triangles()) {
        EXPECT_GE(v.position.x, 25.0f - 1e-4f);
        EXPECT_GE(v.uv.x, 0.75f - 1e-6f);
    }
    // The square splits into eight equal wedges at the axes and diagonals.
    image.fillMethod = Image::FillMethod::Radial360;
    // These are multiples of an eighth, where the area is exactly proportional to the amount. On
    // the 100 x 20 bar the wedges are stretched with the rectangle, so each still covers 250.
    for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.875f, 1.0f}) {
        image.SetFillAmount(amount);
        EXPECT_NEAR(TriangleArea(image.Triangles()), 2000.0f * amount, 1e-2f) << amount;
    }
}

// The sprite is twice as wide as it is high, so in a 100 x 100 box it is drawn 100 x 50. The spare
// height of 50 is divided by the pivot: at 0.5 there is 25 below the picture, at 0 none.
TEST(UiImage, PreserveAspectFitsTheSpriteByThePivot) {
    Runtime runtime;
    SceneObject& root = runtime.CreateObject("canvas");
    root.AddComponent<Canvas>();
    RectTransform& icon =
        AddRect(runtime, root.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    auto& image = icon.gameObject().AddComponent<Image>(Sprite::Whole(std::make_shared<Texture>(20, 10)));
    ExpectRect(image.DrawRect(), {-50, -50, 100, 100}, "stretched");
    image.preserveAspect = true;
    ExpectRect(image.DrawRect(), {-50, -25, 100, 50}, "centred");
    // The drawn rectangle is measured from the pivot, so moving the pivot to the corner also
    // shifts its x from -50 to 0, although the width still fills the box.
    icon.pivot = {0, 0};
    ExpectRect(image.DrawRect(), {0, 0, 100, 50}, "bottom pivot");
}

}  // namespace
}  // namespace Engine
