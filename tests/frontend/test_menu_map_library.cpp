// The shipped menu's map library against a stand-in service on 127.0.0.1: its cards, the
// maps already here, downloads into a folder of their own, and the community links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/ChildComponent.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/frontend/OnlineMenu.h"
#include "world/MapFolder.h"

namespace {
namespace fs = std::filesystem;
using Reply = LocalHttpService::Reply;
// The service's lists separate the fields of a row with this em dash, so no field built here may
// contain one.
const std::string D = "\u2014";
// The text has no newline at its end, which lets the download test tell the served text from the
// stored one.
const std::string kMapText = "terrain size:3\nHouse_A:(1.00,2.00,3.00):(0.00,0.00,0.00):(1.00,1.00,1.00)";

// Encodes a colour gradient of the asked size as a real JPEG, held in a string so it can serve as
// a reply body. The size is what a test can recognise after decoding, since JPEG does not keep
// pixels exactly.
std::string Jpeg(int width, int height) {
  Texture2D picture(width, height, TextureFormat::RGB24, false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, Color(x / float(width), y / float(height), 0.3f, 1.f));
  const std::vector<uint8_t> bytes = ImageCodec::EncodeToJPG(picture, 90);
  return {bytes.begin(), bytes.end()};
}

// Adds the map service to the online menu: one responder for the posts to /maps/ and scripted
// files under /maps/resources/. The helpers read a card by the index of its children, so they must
// follow the card's layout if that changes.
struct MapLibrary : OnlineMenu {
  // The responder reads this when a request arrives, not when it is set up, so a test fills it
  // before opening the menu.
  std::string list;

  void SetUp() override {
    OnlineMenu::SetUp();
    // The service answers by the form's first field, as the real one does.
    service.Respond("POST", "/maps/", [this](const LocalHttpService::Request& request) {
      // A request without a form, or with an empty one, gives an empty name and ends at the last
      // reply instead of reading a field that is not there.
      const std::string field = request.form && !request.form->fields.empty() ? request.form->fields[0].first : "";
      if (field == "list") return Reply{200, list};
      // The random map is always 7, so a test that wants the promotion to show a picture has to
      // serve the thumbnail of map 7.
      if (field == "randomid") return Reply{200, "7"};
      return Reply{200, "counted"};
    });
  }
  // Puts a body at the path made of id and suffix, such as /maps/resources/7_h.jpg. Tests script
  // the same path again to replace a reply, so the order of these calls matters.
  void Serve(const std::string& id, const std::string& suffix, std::string body) {
    service.Script("GET", "/maps/resources/" + id + suffix, {200, std::move(body), "application/octet-stream"});
  }
  // Serves the four files a whole map consists of: its text, height map, colour map and thumbnail.
  // A test that needs a broken map calls this first and then replaces one file.
  void ServeMap(const std::string& id) {
    Serve(id, "_m.txt", kMapText);
    Serve(id, "_h.jpg", Jpeg(250, 250));
    Serve(id, "_c.jpg", Jpeg(250, 250));
    Serve(id, "_t.jpg", Jpeg(60, 40));
  }
  // Joins the five fields a row needs and closes it with the row marker. Row("8", "Hill") gives id
  // 8, by Ann, Hill, 1500 and 2000000, with a dash between each two fields.
  static std::string Row(const std::string& id, const std::string& name, int downloads = 1500, int size = 2000000) {
    return id + D + "by Ann" + D + name + D + std::to_string(downloads) + D + std::to_string(size) + "<br>";
  }
  MenuControl& OpenLibrary() {
    MenuControl& menu = OpenMenu();
    Open("PLAY ONLINE Button");
    Open("MAP LIBRARY Button");
    return menu;
  }
  // The panel must be the current one as well as the flag being down, so the state of the flag
  // before the panel opens does not end a wait.
  bool Loaded(const MenuControl& menu) { return menu.currentMenu == MenuControl::MAP_LIBRARY_PANEL && !menu.mapListLoaded; }
  // Finds a card by its object name, which is the map's id. Empty references in the cache are
  // passed over, and an id without a card gives null.
  static Object* Card(const MenuControl& menu, const std::string& id) {
    for (const Ref<Object>& card : menu.mapListCache)
      if (card && card->name == id) return card.get();
    return nullptr;
  }
  // A child without a text gives a marker instead of a null access, so a changed layout shows up
  // as a readable mismatch.
  static std::string Part(const Object& card, int index) {
    const Text* text = ChildComponent<Text>(card.transform(), index);
    return text ? text->text : "<none>";
  }
  // Both signs must agree: the download button at child 5 is hidden and the picture at child 7 is
  // shown.
  static bool MarkedDownloaded(const Object& card) {
    return !card.transform().GetChild(5)->gameObject().activeSelf() &&
           ChildComponent<RawImage>(card.transform(), 7)->enabled();
  }
  static Image& Bar(const Object& card) { return *ChildComponent<Image>(card.transform(), 6); }
  // Raises the click event directly, so neither the card's place on the screen nor the pointer
  // plays a part.
  static void PressDownload(const Object& card) { ChildComponent<Button>(card.transform(), 5)->onClick.Invoke(); }
  // Compares only the end of the path, so 7_m.txt would also count a request for 17_m.txt. The ids
  // in these tests are chosen so that this does not happen.
  int RequestsEndingWith(const std::string& suffix) const {
    int count = 0;
    for (const auto& request : service.Received()) count += request.path.ends_with(suffix) ? 1 : 0;
    return count;
  }
  static fs::path Folder(const std::string& name) { return MapFolder::MapsFolder() / name; }
};

TEST_F(MapLibrary, TheCardsMarkTheMapsHereAndADownloadMakesAWholeFolderOfItsOwn) {
  // Six rows, of which two are broken: 11 has four fields instead of five, and 12 has a word where
  // its download count belongs.
  list = Row("7", "<b>Village", 999999, 1500000) + Row("8", "Hill") + Row("9", "Hill") + Row("10", "..") +
         "11" + D + "x" + D + "Short" + D + "5<br>" + "12" + D + "x" + D + "Many" + D + "lots" + D + "5<br>";
  ServeMap("7");
  // Map 8 gets a thumbnail only, and 9 and 10 get no file at all, so card 9 shows what a missing
  // thumbnail does.
  Serve("8", "_t.jpg", Jpeg(60, 40));
  // A map's folder is its name and id joined by an underscore. It is made before the library
  // opens, so the card for 8 finds it while 9, which has the same name, does not.
  fs::create_directories(Folder("Hill_8"));
  MenuControl& menu = OpenLibrary();
  // Five thumbnail requests are one for each of the four cards and one for the promotion's random
  // map.
  ASSERT_TRUE(StepUntilReal([&] { return Loaded(menu) && RequestsEndingWith("_t.jpg") >= 5; }));
  ASSERT_TRUE(StepUntilReal([&] { return Loaded(menu); }));

  ASSERT_EQ(menu.mapListCache.size(), 4u) << "the short row and the one without a count are skipped";
  Object* village = Card(menu, "7");
  ASSERT_NE(village, nullptr);
  EXPECT_EQ(Part(*village, 2), "by Ann");
  EXPECT_EQ(Part(*village, 3), "<b>Village");
  EXPECT_FALSE(ChildComponent<Text>(village->transform(), 3)->supportRichText) << "the map's name reads as written";
  // 999999 downloads are 999.999 thousand, which one decimal rounds up to 1000.0 while the unit
  // stays K.
  EXPECT_EQ(ChildComponent<Text>(*village->transform().GetChild(4), 0)->text, "1000.0K");
  EXPECT_EQ(ChildComponent<Text>(*village->transform().GetChild(5), 0)->text, "1MB");
  EXPECT_NE(ChildComponent<RawImage>(village->transform(), 0)->texture, nullptr) << "its thumbnail arrived";
  EXPECT_TRUE(MarkedDownloaded(*Card(menu, "8"))) << "Hill_8 is here";
  EXPECT_FALSE(MarkedDownloaded(*Card(menu, "9"))) << "a Hill of another id is not";
  EXPECT_EQ(ChildComponent<RawImage>(Card(menu, "9")->transform(), 0)->texture, nullptr)
      << "a thumbnail that is not there leaves the card without one";

  // A name that is no plain folder name is never downloaded.
  PressDownload(*Card(menu, "10"));
  // A frame passes before the checks, so a download that did start would have had its chance to
  // show.
  Step();
  EXPECT_FALSE(menu.downloadingMap);
  EXPECT_EQ(RequestsEndingWith("10_m.txt"), 0);

  PressDownload(*village);
  // Pressed before any frame has run, while the download of map 7 is still going on.
  PressDownload(*Card(menu, "9"));
  EXPECT_TRUE(menu.downloadingMap);
  ASSERT_TRUE(StepUntilReal([&] { return !menu.downloadingMap; }));
  EXPECT_EQ(RequestsEndingWith("9_m.txt"), 0) << "a second press while a download runs does nothing";

  // The markup in the name is kept in the folder's name as ordinary characters. The lookup result
  // is tested before it is used, since it can be empty.
  const auto folder = MapFolder::Named("<b>Village_7");
  ASSERT_TRUE(folder && folder->Exists());
  // The stored text ends with a newline that the served text does not have.
  EXPECT_EQ(folder->ReadMapText(), kMapText + "\n");
  // Loading replaces the 1x1 size with that of the file, so a width of 250 proves that the stored
  // bytes decode.
  Texture2D height(1, 1, TextureFormat::RGB24, false);
  ASSERT_TRUE(ImageCodec::LoadImage(height, *folder->Read(MapFolder::File::heightMap)));
  EXPECT_EQ(height.width(), 250);
  EXPECT_TRUE(folder->Has(MapFolder::File::colorMap) && folder->Has(MapFolder::File::thumbnail));
  EXPECT_FALSE(MapFolder::Downloading().Exists()) << "nothing is left where the map was put together";
  EXPECT_TRUE(MarkedDownloaded(*village));
  EXPECT_EQ(Bar(*village).fillAmount(), 0.f);
  // The list and random id requests go to the same path, so each one is looked through for the
  // form that starts with downloads and the id 7.
  bool counted = false;
  for (const auto& request : RequestsFor("/maps/"))
    counted |= request.form && request.form->fields[0] == std::pair<std::string, std::string>{"downloads", "7"};
  EXPECT_TRUE(counted) << "the service counts the download";

  // The main panel's promotion shows the random map's thumbnail.
  ASSERT_TRUE(StepUntilReal([&] { return ChildComponent<RawImage>(menu.mapPromo->transform(), 0)->texture != nullptr; }));
}

// Spoils a different file of each of three maps: 7 lacks its height map, 8 has a zero byte in its
// text, and 9 has half a picture. A failure must leave no folder behind and must not block the
// next press.
TEST_F(MapLibrary, ABadOrMissingFileWritesNothingAndALaterPressStartsAgain) {
  list = Row("7", "Village") + Row("8", "Farm") + Row("9", "Wood");
  ServeMap("7");
  service.Script("GET", "/maps/resources/7_h.jpg", {404, "not found"});
  ServeMap("8");
  // The length is given because a plain literal would end at the zero byte: 14 characters before
  // it, the byte itself and 4 after it make 19.
  Serve("8", "_m.txt", std::string("terrain size:3\0evil", 19));
  ServeMap("9");
  const std::string whole = Jpeg(250, 250);
  // The first half of a real JPEG still begins like a picture, so the fault is found only if the
  // image itself is checked, not just its first bytes.
  Serve("9", "_c.jpg", whole.substr(0, whole.size() / 2));
  MenuControl& menu = OpenLibrary();
  ASSERT_TRUE(StepUntilReal([&] { return Loaded(menu) && menu.mapListCache.size() == 3u; }));

  for (const char* id : {"7", "8", "9"}) {
    Object* card = Card(menu, id);
    ASSERT_NE(card, nullptr) << id;
    PressDownload(*card);
    // Each download must end before the next press, because a press during a running download is
    // ignored.
    ASSERT_TRUE(StepUntilReal([&] { return !menu.downloadingMap; })) << id;
    EXPECT_EQ(Bar(*card).color, Color(1.f, 0.f, 0.f, 1.f)) << id;
    EXPECT_FALSE(MarkedDownloaded(*card)) << id;
  }
  for (const char* folder : {"Village_7", "Farm_8", "Wood_9"})
    EXPECT_FALSE(fs::exists(Folder(folder))) << folder << " was written";
  EXPECT_FALSE(MapFolder::Downloading().Exists());
  EXPECT_EQ(RequestsEndingWith("7_c.jpg"), 0) << "the download stops at the missing file";

  // The file is there now: the next press fetches all four again.
  Serve("7", "_h.jpg", Jpeg(250, 250));
  PressDownload(*Card(menu, "7"));
  ASSERT_TRUE(StepUntilReal([&] { return !menu.downloadingMap; }));
  // One request from the failed try and one from this press: the text fetched the first time is
  // not reused.
  EXPECT_EQ(RequestsEndingWith("7_m.txt"), 2);
  EXPECT_TRUE(MapFolder::Named("Village_7")->Exists());

  // A folder of that name in any case is a map the player has: it is never written over.
  fs::create_directories(Folder("farm_8"));
  std::ofstream(Folder("farm_8") / "Map.txt") << "mine";
  // Map 8 is whole again, so only the folder already here can stop this download.
  Serve("8", "_m.txt", kMapText);
  PressDownload(*Card(menu, "8"));
  ASSERT_TRUE(StepUntilReal([&] { return !menu.downloadingMap; }));
  // The two names differ in case alone, so this check needs a file system that tells them apart.
  EXPECT_FALSE(fs::exists(Folder("Farm_8")));
  EXPECT_EQ(MapFolder::Named("farm_8")->ReadMapText(), "mine");
}

TEST_F(MapLibrary, TheStatusLineShowsTheServiceAndTheLinksOpenOnlyHttpsPages) {
  // A reply without any row marker is shown as the status text, with the spaces and the newline at
  // its end cut off.
  list = "Nothing to list today.  \n";
  MenuControl& menu = OpenLibrary();
  // Waiting for a received request as well keeps a panel that has not asked yet from passing as
  // loaded.
  ASSERT_TRUE(StepUntilReal([&] { return Loaded(menu) && !RequestsFor("/maps/").empty(); }));
  EXPECT_EQ(menu.mapListStatus->text, "Nothing to list today.");
  EXPECT_TRUE(menu.mapListCache.empty());

  service.Script("GET", "/social-links.txt",
                 {200, "https://chat.example/discord\nhttp://plain.example/discord\nhttps://more.example/discord-news\n"
                       "https://videos.example/v\n"});
  menu.OpenSocial("discord");
  // Of the four lines, two both start with https and contain the asked word. The http line and the
  // video line are left out.
  ASSERT_TRUE(StepUntilReal([&] { return CountLogged("[Menu] online link:") == 2; }));
  EXPECT_TRUE(Logged("[Menu] online link:https://chat.example/discord"));
  EXPECT_TRUE(Logged("[Menu] online link:https://more.example/discord-news"));
  // Both links are opened in the order of the lines, so the later one is what remains here.
  EXPECT_EQ(Application::lastOpenedURL, "https://more.example/discord-news");
  EXPECT_FALSE(Logged("open URL http://plain.example/discord")) << "a plain http line is never opened";

  service.Script("GET", "/social-links.txt", {500, "down"});
  menu.OpenSocial("discord");
  // When the link list cannot be fetched, the menu falls back to the invite link it holds itself.
  ASSERT_TRUE(StepUntilReal([&] { return Logged("[Menu] offline link: "); }));
  EXPECT_EQ(Application::lastOpenedURL, menu.communityInviteLink);
}
}  // namespace
