#pragma once
// What an export tells the user, in the order it happens; raised by the cape and by the character.

namespace Main::View {

enum class ExportOutcome {
    RatingOffered,  // an export was started: the rating prompt may follow
    GallerySaved,
    GallerySaveFailed,
    GameSkinSaved,
    GameSkinSaveFailed,
};

}  // namespace Main::View
