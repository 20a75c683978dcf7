#pragma once
// An image-set cache: image sets shared by name, in two lists (0 and 1). A cache belongs to one
// scene (SetScene; the chart view binds its own): the sets it makes draw on that scene's
// display and are resolved and registered here, never in a process-wide cache.
//
// Names are compared exactly (case-sensitive), as given by the caller: "Grid.tvs" and
// "./Grid.tvs" are two sets. A name that is not a file in the current directory is looked up
// in the fallback folders in order (the installed default skin), but the set keeps the name it
// was asked for.
//
// The cache owns every set it hands out. A set whose load failed stays unregistered (so the
// next FindOrLoad of its name loads again) but is kept here until Release, because sprites may
// still point at it.

#include <memory>
#include <string>
#include <vector>

#include "EngineObject.h"

class ImageSet;
class SpriteScene;

class ImageSetCache : public EngineObject {
 public:
  static constexpr int LIST_COUNT = 2;

  explicit ImageSetCache(int32_t id = 0);
  ~ImageSetCache() override;

  // The scene whose display the sets made from now on draw on (looked up at each use, so a set
  // never keeps a display the scene has released). nullptr: none, such sets load nothing.
  void SetScene(SpriteScene* scene) { m_pScene = scene; }
  SpriteScene* Scene() const { return m_pScene; }

  // Stores in slot the set of list whose name equals name; otherwise makes a new set, stores it
  // and loads it (the load registers it on success). Returns the stored set, never nullptr for
  // lists 0 and 1; nullptr (slot untouched) for any other list.
  ImageSet* FindOrLoad(ImageSet*& slot, const std::string& name, int list);
  // Takes ownership of set and appends it to list (later loads of the set resolve and register
  // here); a set without a name is named
  // "NoFileName_%d" with the registration count (1 for the first registration). A set already
  // registered, or a list other than 0 and 1, is refused (false).
  bool Register(ImageSet* set, int list);
  // Destroys every set, registered or not.
  void Release() override;

  const std::vector<ImageSet*>& List(int list) const { return m_lists[list == 1 ? 1 : 0]; }
  int RegistrationCount() const { return m_nRegistrations; }

  void SetFallbackFolders(std::vector<std::string> folders) { m_fallbackFolders = std::move(folders); }
  const std::vector<std::string>& FallbackFolders() const { return m_fallbackFolders; }
  // The file a set of this name is read from: the name itself when it is absolute or names an
  // existing file, else the first fallback folder that holds it, else the name.
  std::string ResolvePath(const std::string& name) const;

 private:
  std::vector<ImageSet*> m_lists[LIST_COUNT];
  std::vector<std::unique_ptr<ImageSet>> m_owned;
  std::vector<std::string> m_fallbackFolders;
  SpriteScene* m_pScene = nullptr;
  int32_t m_nRegistrations = 0;
};

// The data that comes with the programs (the default skin in skin/, the demo chart in demo/) is
// found from where the running program lies, never from a path fixed at build time, so an
// installed copy works wherever its prefix is moved and after the build tree is gone:
//  - installed: <program folder>/<DATA_FOLDER_FROM_PROGRAM> (../share/beatdesk by default);
//  - run in its build tree: the folder named on the first line of the file
//    BUILD_TREE_DATA_FILE that the build writes at the top of the build tree, looked for in the
//    program's folder and up to BUILD_TREE_SEARCH_DEPTH folders above it.
// Returns an empty string when neither is there.
extern const char* const DATA_FOLDER_FROM_PROGRAM;
extern const char* const BUILD_TREE_DATA_FILE;
constexpr int BUILD_TREE_SEARCH_DEPTH = 4;
std::string DataFolderFor(const std::string& programPath);
// DataFolderFor the running program (its path read from /proc/self/exe).
std::string DataFolder();

// The folders of the default skin that comes with the editor: DataFolder()/skin, when there is one.
std::vector<std::string> DefaultSkinFolders();
