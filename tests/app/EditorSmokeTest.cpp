/*
 * Builds the editor, strokes across the cape's front face and expects two undo entries.
 */
#include "EditorFixture.h"

TEST(EditorSmoke, Builds) {
    EditorFixture editor;
    editor.Build(3);
    EXPECT_TRUE(editor.Part("cape.front").HasPixelsData());
    editor.Stroke("cape.front", {{0, 0}, {3, 1}});
    EXPECT_EQ(editor.undo().leftStack.size(), 2u);
}
