#pragma once
// The cape model as the editor runs it: the model with its files in the data folder. It answers
// the operations the model leaves to its files (the restore at wake, the copy of an imported
// picture) and sets the files up at start; the rest of the file side is in CapeStorage.cpp and
// CapeExport.cpp.

#include "core/Cape.h"

namespace Main::View {

class CapeStorage final : public Cape {
public:
    Engine::Task<> InitDefaultSkin() override;
    void SaveTexureOnPersistentDataPath(const TexturePtr& resource, const std::string& fileName) override;

private:
    // Moves the unreadable autosave aside and tells the user.
    void SetAsideAutosave(const std::filesystem::path& path, const std::string& problem);

protected:
    // Clears what a kill left of the files, copies the export templates and loads them.
    void Start() override;
};

}  // namespace Main::View
