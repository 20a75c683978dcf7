// Image sets shared by name, registration names, and where skin files are found.
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "TempDir.h"

namespace {

// One frame of 1 x 1 pixel with the given colour and no colour key: 8 header bytes, a 20-byte
// table entry and one 16-bit pixel.
std::vector<uint8_t> OneFrame(uint16_t pixel) {
  return SkinBytes().Header(0x0555, 1, 0).Entry(0, 0, 1, 1).Pixels({pixel}).bytes;
}

// Runs with the current directory in a fresh folder, as the editor reads skins from there.
class Cache : public EngineTest {
 protected:
  // The current directory is saved, then switched to the temp folder. The destructor body restores
  // it before the members are destroyed, so the folder is no longer current when TempDir goes
  // away.
  Cache() : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.Path());
    // An empty fallback list means only the current directory is searched, so a missing file
    // really fails to load.
    cache.SetFallbackFolders({});  // not the installed default skin
  }
  ~Cache() override { std::filesystem::current_path(m_previous); }
  TempDir dir;

 private:
  std::filesystem::path m_previous;
};

TEST_F(Cache, SecondFindOrLoadReturnsTheSameSetWithoutReading) {
  WriteWholeFile(dir.File("Grid.tvs"), OneFrame(0x1234));
  ImageSet* first = nullptr;
  ImageSet* second = nullptr;
  cache.FindOrLoad(first, "Grid.tvs", 0);
  ASSERT_EQ(first->FrameCount(), 1);
  EXPECT_EQ(first->Name(), "Grid.tvs");
  EXPECT_EQ(first->List(), 0);
  // With the file gone, a second set can only come from the cache, so getting the same pointer
  // shows nothing was read again.
  std::filesystem::remove(dir.File("Grid.tvs"));
  cache.FindOrLoad(second, "Grid.tvs", 0);
  EXPECT_EQ(second, first);
  EXPECT_EQ(cache.List(0).size(), 1u);
  // Names compare exactly, and each list keeps its own sets.
  ImageSet* other = nullptr;
  // The lower-case name is a different key, so this call must not return the first set, whatever
  // it finds on disk.
  cache.FindOrLoad(other, "grid.tvs", 0);
  EXPECT_NE(other, first);
  // The same name under list 1 is looked up in that list only.
  cache.FindOrLoad(other, "Grid.tvs", 1);
  EXPECT_NE(other, first);
}

TEST_F(Cache, AFailedLoadIsTriedAgainByTheNextFindOrLoad) {
  ImageSet* missing = nullptr;
  // Even a failed load hands back a set, so callers can attach sprites without a null check. The
  // set stays empty, unregistered and out of the list.
  ASSERT_NE(cache.FindOrLoad(missing, "Note.tvs", 0), nullptr);
  EXPECT_EQ(missing->FrameCount(), 0);
  EXPECT_FALSE(missing->IsRegistered());
  EXPECT_TRUE(cache.List(0).empty());
  WriteWholeFile(dir.File("Note.tvs"), OneFrame(0x0042));
  ImageSet* found = nullptr;
  cache.FindOrLoad(found, "Note.tvs", 0);
  // The failed set was never kept, so this lookup loads a new set instead of refilling the old
  // one.
  EXPECT_NE(found, missing);
  ASSERT_EQ(found->FrameCount(), 1);
  EXPECT_EQ(found->FrameSurface(0)->Pixel(0, 0), 0x0042);
  EXPECT_EQ(missing->FrameCount(), 0) << "sprites on the failed set still draw nothing";
}

// An unnamed set is named from the running registration count, so the suffix counts every
// registration made so far, named or not.
TEST_F(Cache, UnnamedSetsAreNumberedByRegistration) {
  WriteWholeFile(dir.File("a.tvs"), OneFrame(1));
  auto* unnamed = new ImageSet(&display());
  ASSERT_TRUE(cache.Register(unnamed, 1));
  EXPECT_EQ(unnamed->Name(), "NoFileName_1");
  // A second Register of the same set is refused and does not use up a number.
  EXPECT_FALSE(cache.Register(unnamed, 0)) << "registered once only";
  ImageSet* named = nullptr;
  // This load is registration 2; it keeps its file name, but it still counts, which is why the
  // next unnamed set gets 3 and not 2.
  cache.FindOrLoad(named, "a.tvs", 0);  // the second registration keeps its name
  auto* third = new ImageSet(&display());
  cache.Register(third, 0);
  EXPECT_EQ(third->Name(), "NoFileName_3");
  EXPECT_EQ(cache.RegistrationCount(), 3);
  EXPECT_EQ(cache.List(1), std::vector<ImageSet*>{unnamed});
  EXPECT_EQ(cache.List(0), (std::vector<ImageSet*>{named, third}));
}

// Fallback folders are tried in order after the current directory; the first folder does not exist
// and is simply passed over.
TEST_F(Cache, CurrentDirectoryFirstThenTheFallbackFolders) {
  TempDir installed;
  WriteWholeFile(installed.File("CellNum.tvs"), OneFrame(0x0002));
  cache.SetFallbackFolders({dir.File("nowhere"), installed.Path()});
  ImageSet* set = nullptr;
  cache.FindOrLoad(set, "CellNum.tvs", 0);
  ASSERT_EQ(set->FrameCount(), 1);
  EXPECT_EQ(set->FrameSurface(0)->Pixel(0, 0), 0x0002);
  EXPECT_EQ(set->Name(), "CellNum.tvs") << "the set keeps the name it was asked for";

  WriteWholeFile(dir.File("CellNum.tvs"), OneFrame(0x0001));
  // When the file is in the current directory, ResolvePath gives back the bare name rather than a
  // fallback path.
  EXPECT_EQ(cache.ResolvePath("CellNum.tvs"), "CellNum.tvs");
  // A malformed skin in the current directory is not replaced by the installed one.
  WriteWholeFile(dir.File("Grid.tvs"), {1, 2, 3});
  WriteWholeFile(installed.File("Grid.tvs"), OneFrame(0x0003));
  ImageSet* grid = nullptr;
  cache.FindOrLoad(grid, "Grid.tvs", 0);
  EXPECT_EQ(grid->FrameCount(), 0);
}

// The set is built with a scene and a cache, and it reaches its display through the scene.
TEST_F(Cache, LoadingNeedsACreatedDisplay) {
  WriteWholeFile(dir.File("a.tvs"), OneFrame(1));
  ImageSet orphan(&scene, cache);
  scene.Release();  // the set's scene has no display now
  // The file exists and would parse, so this failure comes only from the released display.
  EXPECT_FALSE(orphan.LoadFile("a.tvs", 0));
  EXPECT_EQ(orphan.FrameCount(), 0);
}

}  // namespace

// Each view has its scene and cache: sets and sprites of one pair never reach the other.
TEST_F(Cache, TwoScenesWithTheirOwnCachesKeepTheirSetsAndSpritesApart) {
  // The second scene gets its own host, display, cache and fallback list, so the only thing the
  // two pairs share is the file on disk.
  RecordingHost otherHost;
  SpriteScene other;
  ASSERT_EQ(other.SetUp(&otherHost, 8, 32, 16), 1);
  ImageSetCache otherCache;
  otherCache.SetScene(&other);
  otherCache.SetFallbackFolders({});
  // Both client areas are 8 x 4, so the sprite at (3, 1) falls inside each scene's present area.
  host.client = otherHost.client = {0, 0, 8, 4};
  WriteWholeFile(dir.File("Grid.tvs"), OneFrame(0x1234));

  ImageSet *mine = nullptr, *theirs = nullptr;
  cache.FindOrLoad(mine, "Grid.tvs", 0);
  otherCache.FindOrLoad(theirs, "Grid.tvs", 0);
  ASSERT_TRUE(mine->IsLoaded());
  ASSERT_TRUE(theirs->IsLoaded());
  EXPECT_NE(mine, theirs) << "a name is shared within a cache only";
  // Each set takes its display from its own cache's scene, so frames are converted for that
  // display.
  EXPECT_EQ(mine->Display(), scene.Display());
  EXPECT_EQ(theirs->Display(), other.Display());
  EXPECT_EQ(cache.List(0), std::vector<ImageSet*>{mine});
  EXPECT_EQ(otherCache.List(0), std::vector<ImageSet*>{theirs});

  Sprite* a = Attach(mine, 0, 0, SpriteScene::LAYER_NOTES);
  auto* b = new Sprite;
  ASSERT_TRUE(b->Attach(other, theirs, 3, 1, SpriteScene::LAYER_NOTES, ImageSet::MODE_PLAIN));
  b->SetFrame(1);
  EXPECT_EQ(scene.Sprites(SpriteScene::LAYER_NOTES), std::vector<Sprite*>{a});
  EXPECT_EQ(other.Sprites(SpriteScene::LAYER_NOTES), std::vector<Sprite*>{b});

  scene.Render();
  other.Render();
  // The expected colour is read from the loaded frame rather than written as a literal, because
  // the load may convert the file's pixel.
  const uint16_t drawn = mine->FrameSurface(0)->Row(0)[0];
  ASSERT_NE(drawn, 0);
  const Surface16& otherBack = *other.Display()->BackBuffer().FrameSurface(0);
  EXPECT_EQ(back().Row(0)[0], drawn);
  EXPECT_EQ(back().Row(1)[3], 0) << "the other scene's sprite is not drawn here";
  EXPECT_EQ(otherBack.Row(1)[3], drawn);
  EXPECT_EQ(otherBack.Row(0)[0], 0);
  EXPECT_EQ(host.presents, 1);
  EXPECT_EQ(otherHost.presents, 1);

  // Clearing a layer of the other scene must not touch this scene's layer.
  other.ClearLayer(SpriteScene::LAYER_NOTES);
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), 1u) << "clearing one scene leaves the other";
}
