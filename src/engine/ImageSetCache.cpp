/*
 * Owns image sets, finds them by name in LIST_COUNT lists and locates the skin data folder on
 * disk. FindOrLoad returns a set of the same name from the chosen list, or makes a new owned set
 * and loads it; a successful load registers the set back here. ResolvePath tries the name as
 * given, then each fallback folder. The fallback folders come from DefaultSkinFolders: a skin
 * folder in the data folder found beside the running program or through a build-tree marker file.
 */
#include "ImageSetCache.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ImageSet.h"

ImageSetCache::ImageSetCache(int32_t id) : EngineObject(id), m_fallbackFolders(DefaultSkinFolders()) {}

ImageSetCache::~ImageSetCache() { Release(); }

ImageSet* ImageSetCache::FindOrLoad(ImageSet*& slot, const std::string& name, int list) {
  if (list < 0 || list >= LIST_COUNT) return nullptr;
  for (ImageSet* set : m_lists[list]) {
    // Names compare exactly, so two spellings of one file make two sets.
    if (set->Name() == name) {
      slot = set;
      return set;
    }
  }
  m_owned.push_back(std::make_unique<ImageSet>(m_pScene, *this));
  ImageSet* set = m_owned.back().get();
  slot = set;
  // The set is returned even when loading fails; it then stays out of the list, so a later call
  // for the name makes and loads another set.
  set->LoadFile(name, list);
  return set;
}

bool ImageSetCache::Register(ImageSet* set, int list) {
  if (!set || set->IsRegistered() || list < 0 || list >= LIST_COUNT) return false;
  // The counter rises before use, so ids start at 1 and each registration gets a new id and
  // fallback name, such as NoFileName_1.
  ++m_nRegistrations;
  if (set->Name().empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "NoFileName_%d", m_nRegistrations);
    set->SetName(name);
  }
  set->SetId(m_nRegistrations);
  set->MarkRegistered(list, this);
  m_lists[list].push_back(set);
  const bool owned =
      std::any_of(m_owned.begin(), m_owned.end(), [set](const auto& p) { return p.get() == set; });
  // A set not made by FindOrLoad becomes owned here, and the cache deletes it on Release or
  // destruction.
  if (!owned) m_owned.emplace_back(set);
  return true;
}

void ImageSetCache::Release() {
  // The lists hold raw pointers to sets in m_owned, so they are cleared before those sets are
  // deleted.
  for (auto& list : m_lists) list.clear();
  m_owned.clear();
}

std::string ImageSetCache::ResolvePath(const std::string& name) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path given(name);
  // An empty, absolute or existing name is used unchanged; the error code keeps filesystem errors
  // from throwing.
  if (name.empty() || given.is_absolute() || fs::is_regular_file(given, ec)) return name;
  for (const std::string& folder : m_fallbackFolders) {
    const fs::path candidate = fs::path(folder) / given;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return name;
}

#ifndef BEATDESK_DATA_FROM_PROGRAM
// The data folder relative to the program's folder; a build can define another.
#define BEATDESK_DATA_FROM_PROGRAM "../share/beatdesk"
#endif

const char* const DATA_FOLDER_FROM_PROGRAM = BEATDESK_DATA_FROM_PROGRAM;
const char* const BUILD_TREE_DATA_FILE = "BeatDeskBuildTree.txt";

std::string DataFolderFor(const std::string& programPath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (programPath.empty()) return {};
  const fs::path programFolder = fs::path(programPath).parent_path();
  const fs::path installed = programFolder / DATA_FOLDER_FROM_PROGRAM;
  if (fs::is_directory(installed, ec)) return installed.lexically_normal().string();

  fs::path folder = programFolder;
  // Checks the program's folder and up to BUILD_TREE_SEARCH_DEPTH parents, stopping early at the
  // root, whose parent is itself.
  for (int up = 0; up <= BUILD_TREE_SEARCH_DEPTH && !folder.empty(); ++up) {
    std::ifstream marker(folder / BUILD_TREE_DATA_FILE);
    std::string line;
    // The marker's first line must name an existing directory; a missing, empty or stale marker
    // moves the search on to the parent.
    if (marker && std::getline(marker, line) && !line.empty() && fs::is_directory(line, ec)) return line;
    if (folder == folder.parent_path()) break;
    folder = folder.parent_path();
  }
  return {};
}

std::string DataFolder() {
  std::error_code ec;
  // Reads the running program's path through the Linux /proc link; on failure there is no data
  // folder and so no fallback folders.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : DataFolderFor(self.string());
}

std::vector<std::string> DefaultSkinFolders() {
  const std::string data = DataFolder();
  if (data.empty()) return {};
  return {(std::filesystem::path(data) / "skin").string()};
}
