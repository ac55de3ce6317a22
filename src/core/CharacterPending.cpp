// PENDING: placeholders until the skin sources are written; this file goes when they are.
#include "core/Character.h"
#include "engine/core/Log.h"

namespace Main::View {

void Character::HandleTexture(const std::shared_ptr<Engine::Texture>&) { Engine::Log::Error("HandleTexture: pending"); }
void Character::LoadMCPE() { Engine::Log::Error("LoadMCPE: pending"); }
void Character::LoadSkinGallery() { Engine::Log::Error("LoadSkinGallery: pending"); }
void Character::LoadSkinOnine(const std::string&) { Engine::Log::Error("LoadSkinOnine: pending"); }
void Character::LoadRandomSkinOnine() { Engine::Log::Error("LoadRandomSkinOnine: pending"); }

}  // namespace Main::View
