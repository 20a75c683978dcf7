#include "ImageSetCache.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "ImageSet.h"

ImageSetCache::ImageSetCache(int32_t id) : EngineObject(id), m_fallbackFolders(DefaultSkinFolders()) {
  ClaimInstance(this);
}

ImageSetCache::~ImageSetCache() {
  Release();
  UnclaimInstance(this);
}

ImageSet* ImageSetCache::FindOrLoad(ImageSet*& slot, const std::string& name, int list) {
  if (list < 0 || list >= LIST_COUNT) return nullptr;
  for (ImageSet* set : m_lists[list]) {
    if (set->Name() == name) {
      slot = set;
      return set;
    }
  }
  m_owned.push_back(std::make_unique<ImageSet>());
  ImageSet* set = m_owned.back().get();
  slot = set;
  set->LoadFile(name, list);
  return set;
}

bool ImageSetCache::Register(ImageSet* set, int list) {
  if (!set || set->IsRegistered() || list < 0 || list >= LIST_COUNT) return false;
  ++m_nRegistrations;
  if (set->Name().empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "NoFileName_%d", m_nRegistrations);
    set->SetName(name);
  }
  set->SetId(m_nRegistrations);
  set->MarkRegistered(list);
  m_lists[list].push_back(set);
  const bool owned =
      std::any_of(m_owned.begin(), m_owned.end(), [set](const auto& p) { return p.get() == set; });
  if (!owned) m_owned.emplace_back(set);
  return true;
}

void ImageSetCache::Release() {
  for (auto& list : m_lists) list.clear();
  m_owned.clear();
}

std::string ImageSetCache::ResolvePath(const std::string& name) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path given(name);
  if (name.empty() || given.is_absolute() || fs::is_regular_file(given, ec)) return name;
  for (const std::string& folder : m_fallbackFolders) {
    const fs::path candidate = fs::path(folder) / given;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return name;
}

std::vector<std::string> DefaultSkinFolders() {
  std::vector<std::string> folders;
#ifdef BEATDESK_INSTALLED_SKIN_DIR
  folders.push_back(BEATDESK_INSTALLED_SKIN_DIR);
#endif
#ifdef BEATDESK_SOURCE_SKIN_DIR
  folders.push_back(BEATDESK_SOURCE_SKIN_DIR);
#endif
  return folders;
}
