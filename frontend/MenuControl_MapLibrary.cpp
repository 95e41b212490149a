// The community map library: its cards, the marks of the maps already here, their
// thumbnails, the download of a map into a folder of its own, and the promotion button that
// keeps showing a random library map.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include "engine/core/ChildComponent.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/web/WebRequest.h"
#include "frontend/AdsManager.h"
#include "frontend/MapLibraryRules.h"
#include "frontend/MenuControl.h"
#include "world/MapFolder.h"

namespace {
constexpr float kListTimeout = 10.f;
constexpr float kFileTimeout = 60.f;
const Color kFailedBar{1.f, 0.f, 0.f, 1.f};
constexpr Vector2 kPromoHidden{200.f, -80.f};
constexpr Vector2 kPromoShown{-20.f, -80.f};
// The map's files in the order they are fetched: the object list, height map, colour map
// and thumbnail.
constexpr std::array<std::string_view, 4> kMapFiles = {MapLibraryRules::MAP_SUFFIX, MapLibraryRules::HEIGHT_MAP_SUFFIX,
                                                       MapLibraryRules::COLOR_MAP_SUFFIX,
                                                       MapLibraryRules::THUMBNAIL_SUFFIX};

void SetStatus(const Ref<Text>& status, const std::string& text) {
  if (Text* label = status.get()) label->text = text;
}

// A JPEG of any size up to the codec's cap, as a texture to show; none when it is no such
// picture.
std::shared_ptr<Texture2D> Picture(std::span<const uint8_t> jpeg) {
  auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24, false);
  if (!ImageCodec::LoadImage(*texture, jpeg)) return nullptr;
  return texture;
}

void Show(RawImage* image, std::shared_ptr<Texture2D> picture) {
  if (!image) return;
  image->texture = std::move(picture);
  image->color = Color::white;
}

// Cards are addressed by child index: 0 thumbnail, 2 text, 3 name, 4 holder of the download count,
// 5 download button, 6 progress bar, 7 downloaded mark. A change to the card's child order has to
// be followed here, in MakeMapCard and in the download routines.
void MarkDownloaded(Object& card) {
  if (Transform* button = card.transform().childCount() > 5 ? card.transform().GetChild(5) : nullptr)
    button->gameObject().SetActive(false);
  if (RawImage* mark = ChildComponent<RawImage>(card.transform(), 7)) mark->SetEnabled(true);
}

// Copies the body out, because the request it belongs to ends with its pass of the download loop.
std::vector<uint8_t> Bytes(const WebRequest& request) { return {request.bytes().begin(), request.bytes().end()}; }

// What a downloaded map's folder will hold, each picture decoded and encoded again.
struct DownloadedMap {
  std::string mapText;
  std::vector<uint8_t> heightMap;
  std::vector<uint8_t> colorMap;
  std::vector<uint8_t> thumbnail;
};

// A picture that did not decode and one that did not encode both come back as none, so the caller
// needs a single check for each file.
std::optional<std::vector<uint8_t>> FullQuality(const Texture2D* picture) {
  if (!picture) return std::nullopt;
  std::vector<uint8_t> jpeg = ImageCodec::EncodeToJPG(*picture, MapFolder::PICTURE_QUALITY);
  if (jpeg.empty()) return std::nullopt;
  return jpeg;
}

// The files are put together in a folder of their own, which becomes the map's folder in
// one rename: a failure at any point leaves no map behind, whole or half.
bool WriteFolder(const MapFolder& folder, const DownloadedMap& map) {
  const MapFolder staging = MapFolder::Downloading();
  // The chain stops at its first failure. Leftovers of an earlier download are removed before
  // anything is written, and the move comes last, so the map's folder name appears only once all
  // four files are in place.
  const bool written = staging.Remove() && staging.WriteMapText(map.mapText + "\n") &&
                       staging.Write(MapFolder::File::heightMap, map.heightMap) &&
                       staging.Write(MapFolder::File::colorMap, map.colorMap) &&
                       staging.Write(MapFolder::File::thumbnail, map.thumbnail) && staging.MoveTo(folder);
  if (!written) staging.Remove();
  return written;
}
}  // namespace

// Opening the library starts a load unless one is still running. The flag is cleared when a load
// ends, so opening the panel again later fetches a fresh list.
void MenuControl::SwitchMenu(int menu) {
  currentMenu = menu;
  if (menu != MAP_LIBRARY_PANEL || mapListLoaded) return;
  // Set before the routine first runs, so that a second switch in the same frame starts no
  // second load.
  mapListLoaded = true;
  StartRoutine(GetCommunityMaps());
}

Routine MenuControl::GetCommunityMaps() {
  mapListLoaded = true;
  SetStatus(mapListStatus, "LOADING MAPS..");
  // The old cards go before the request is sent, so a load that fails leaves an empty list under
  // its error text.
  for (const Ref<Object>& card : mapListCache)
    if (Object* object = card.get()) Object::Destroy(object);
  mapListCache.clear();
  {
    WebRequest request = WebRequest::PostForm(mapsLink, WebForm{{"list", "ok"}}, kListTimeout);
    co_await request;
    if (!request.error().empty()) {
      SetStatus(mapListStatus, "ERR: " + request.error());
      mapListLoaded = false;
      co_return;
    }
    // A reply that does not parse as cards is shown to the player as it stands, as the service's
    // own message.
    const auto cards = MapLibraryRules::Cards(request.text());
    if (!cards) {
      SetStatus(mapListStatus, StringUtil::TrimEnd(request.text()));
      mapListLoaded = false;
      co_return;
    }
    SetStatus(mapListStatus, "");
    for (const MapLibraryRules::MapCard& card : *cards) MakeMapCard(card);
  }
  // Marking needs only the local folders, so it comes before the thumbnails, which are fetched one
  // at a time and can take long.
  MarkDownloadedMaps();
  co_await LoadThumbnails();
  mapListLoaded = false;
}

void MenuControl::MakeMapCard(const MapLibraryRules::MapCard& map) {
  Object* card = Object::Instantiate(mapCard.name, mapListParent.get());
  if (!card) return;
  card->transform().SetLocalScale(Vector3::one);
  // The object's name carries the map's id from here on: the thumbnail address, the folder match
  // and the download all read it back from the card.
  card->name = map.id;
  const Transform& parts = card->transform();
  if (Text* text = ChildComponent<Text>(parts, 2)) text->text = map.text;
  if (Text* name = ChildComponent<Text>(parts, 3)) name->text = map.name;
  if (Transform* holder = parts.childCount() > 4 ? parts.GetChild(4) : nullptr)
    if (Text* count = ChildComponent<Text>(*holder, 0)) count->text = MapLibraryRules::NiceCount(map.downloads);
  if (Button* download = ChildComponent<Button>(parts, 5)) {
    if (Text* size = ChildComponent<Text>(download->transform(), 0)) size->text = MapLibraryRules::NiceByte(map.size);
    // The listener keeps references that it checks when pressed, not raw pointers, since the menu
    // or the card may be gone by then.
    const Ref<MenuControl> self = this;
    const Ref<Object> pressed = card;
    download->onClick.AddListener([self, pressed] {
      if (MenuControl* menu = self.get()) menu->PressDownload(pressed);
    });
  }
  mapListCache.emplace_back(card);
}

// Compares each folder with the name FolderName builds from a card's name and id.
// DownloadCommunityMap names its folder with the same call, so the two must stay the same for a
// downloaded map to be recognised.
void MenuControl::MarkDownloadedMaps() {
  std::error_code error;
  std::filesystem::create_directories(MapFolder::MapsFolder(), error);
  for (const MapFolder& folder : MapFolder::List()) {
    for (const Ref<Object>& card : mapListCache) {
      Object* object = card.get();
      const Text* name = object ? ChildComponent<Text>(object->transform(), 3) : nullptr;
      if (name && folder.name() == MapLibraryRules::FolderName(name->text, object->name)) MarkDownloaded(*object);
    }
  }
}

Routine MenuControl::LoadThumbnails() {
  // The loop runs over a copy because it is suspended at each request, and a change to
  // mapListCache in the meantime would invalidate its iterators.
  const std::vector<Ref<Object>> cards = mapListCache;
  for (const Ref<Object>& card : cards) {
    if (!card) continue;
    WebRequest request = WebRequest::GetBytes(
        MapLibraryRules::ResourceUrl(mapResourcesLink, card->name, MapLibraryRules::THUMBNAIL_SUFFIX), kListTimeout,
        MapFolder::MAX_FILE_BYTES);
    co_await request;
    // The card is checked again because it may have been destroyed during the wait. A thumbnail
    // that fails is passed over and the next card still gets its turn.
    if (!request.error().empty() || !card) continue;
    if (auto picture = Picture(request.bytes())) Show(ChildComponent<RawImage>(card->transform(), 0), std::move(picture));
  }
}

// Lets one download run at a time. The name and the id both go into the folder's name, so both
// must be plain before any request is made.
void MenuControl::PressDownload(const Ref<Object>& card) {
  if (downloadingMap || !card) return;
  const Text* name = ChildComponent<Text>(card->transform(), 3);
  if (!name || !MapLibraryRules::IsPlainNamePart(name->text) || !MapLibraryRules::IsPlainNamePart(card->name)) {
    Log::Warning("[Menu] the map (" + (name ? name->text : std::string()) + ") has no name a folder can take.");
    return;
  }
  // Set here, before the routine first runs: a second press in the same frame does nothing.
  downloadingMap = true;
  StartRoutine(DownloadCommunityMap(card));
}

// Fetches the four files into memory, checks and encodes them again, and only then touches the
// disk. The card is taken by value so that the coroutine holds its own reference across its waits;
// each exit has to clear downloadingMap, or no further download could start.
Routine MenuControl::DownloadCommunityMap(Ref<Object> card) {
  downloadingMap = true;
  // The id and name are copied before the first wait, because a list reload may destroy the card
  // while files are still coming in.
  const std::string id = card->name;
  const Text* nameLabel = ChildComponent<Text>(card->transform(), 3);
  const std::string name = nameLabel ? nameLabel->text : std::string();
  const Ref<Image> bar = ChildComponent<Image>(card->transform(), 6);
  // Reports the failure and frees the download slot, but cannot end the routine itself: each
  // caller has to co_return right after it.
  const auto fail = [&](const std::string& why) {
    Log::Warning("[Menu] the map (" + name + ") was not downloaded: " + why);
    if (Image* shown = bar.get()) shown->color = kFailedBar;
    downloadingMap = false;
  };

  std::vector<std::vector<uint8_t>> files;
  for (const std::string_view suffix : kMapFiles) {
    WebRequest request = WebRequest::GetBytes(MapLibraryRules::ResourceUrl(mapResourcesLink, id, suffix), kFileTimeout,
                                              MapFolder::MAX_FILE_BYTES);
    while (!request.isDone()) {
      if (Image* shown = bar.get()) shown->SetFillAmount(shown->fillAmount() + request.downloadProgress() / 4.f);
      co_await NextFrame();
    }
    if (!request.error().empty()) {
      fail(std::string(suffix) + ": " + request.error());
      co_return;
    }
    files.push_back(Bytes(request));
  }
  {
    // The count's result is not looked at, so a service that fails to count does not cost the
    // player the map.
    WebRequest counted = WebRequest::PostForm(mapsLink, WebForm{{"downloads", id}}, kListTimeout);
    co_await counted;
  }

  // The object list is stored only as plain text and the pictures only as what the codec
  // reads back within its size cap: nothing else a service sends ends up in the folder.
  DownloadedMap map;
  // The indices into files follow kMapFiles: 0 object list, 1 height map, 2 colour map, 3
  // thumbnail. Reordering that array means changing them here and below.
  map.mapText.assign(files[0].begin(), files[0].end());
  if (!MapLibraryRules::IsMapText(map.mapText)) {
    fail("its object list is not text");
    co_return;
  }
  // Kept in a variable, unlike the other two pictures, because the card shows it once the folder
  // is written.
  const std::shared_ptr<Texture2D> thumbnailPicture = Picture(files[3]);
  const auto height = FullQuality(Picture(files[1]).get());
  const auto color = FullQuality(Picture(files[2]).get());
  const auto thumbnail = FullQuality(thumbnailPicture.get());
  if (!height || !color || !thumbnail) {
    fail("a picture is not one the game can read");
    co_return;
  }
  map.heightMap = *height;
  map.colorMap = *color;
  map.thumbnail = *thumbnail;

  const std::optional<MapFolder> folder = MapFolder::Named(MapLibraryRules::FolderName(name, id));
  if (!folder) {
    fail("no folder can take its name");
    co_return;
  }
  // A folder of that name is a map the player has already; it is never written over.
  if (MapFolder::IsTaken(folder->name())) {
    Log::Warning("[Menu] the map (" + name + ") is here already in " + folder->name() + "; nothing was written.");
    // This exit does not go through fail: the map is present, so the bar keeps its colour and the
    // card is marked as downloaded.
    downloadingMap = false;
    if (Object* shown = card.get()) MarkDownloaded(*shown);
    co_return;
  }
  if (!WriteFolder(*folder, map)) {
    fail("its folder could not be written");
    co_return;
  }
  Log::Info("[Menu] downloaded the map (" + name + ") into " + folder->name());
  // The card may have gone during the download; the map stays on disk all the same and only the
  // display is skipped.
  if (Object* shown = card.get()) {
    Show(ChildComponent<RawImage>(shown->transform(), 0), thumbnailPicture);
    MarkDownloaded(*shown);
  }
  if (Image* shown = bar.get()) shown->SetFillAmount(0.f);
  downloadingMap = false;
  if (AdsManager* ads = AdsManager::Instance; ads && ads->IsInitialized())
    ads->ShowInterstitialAds(AdsManager::INTERSTITIAL_DOWNLOAD_MAP);
}

// Eases towards the target by covering ten times the frame time of the remaining distance each
// frame. With 220 units left at 60 frames a second, f is about 0.17 and 183 units remain after one
// step. The clamp makes a frame of 0.1 s or longer land on the target instead of passing it. It
// ends within one unit of the target, and unscaled time keeps it moving while the game is paused.
Routine MenuControl::MovePromo(Vector2 target) {
  for (;;) {
    Button* promo = mapPromo.get();
    if (!promo) co_return;
    RectTransform& rect = RectTransform::Of(promo->gameObject());
    const Vector2 position = rect.anchoredPosition();
    if ((target - position).magnitude() <= 1.f) co_return;
    const float f = Mathf::Clamp01(Time::unscaledDeltaTime * 10.f);
    rect.SetAnchoredPosition(position + (target - position) * f);
    co_await NextFrame();
  }
}

// The button is moved away before the next map is asked for, so its picture changes out of sight.
// A failed request or an unreadable picture ends the routine for good, with the button left
// hidden.
Routine MenuControl::ShowOffRandomMap() {
  for (;;) {
    co_await MovePromo(kPromoHidden);
    WebRequest idRequest = WebRequest::PostForm(mapsLink, WebForm{{"randomid", "ok"}}, kListTimeout);
    co_await idRequest;
    if (!idRequest.error().empty()) co_return;
    WebRequest thumbnail = WebRequest::GetBytes(
        MapLibraryRules::ResourceUrl(mapResourcesLink, idRequest.text(), MapLibraryRules::THUMBNAIL_SUFFIX),
        kListTimeout, MapFolder::MAX_FILE_BYTES);
    co_await thumbnail;
    std::shared_ptr<Texture2D> picture = thumbnail.error().empty() ? Picture(thumbnail.bytes()) : nullptr;
    if (!picture) co_return;
    if (Button* promo = mapPromo.get()) Show(ChildComponent<RawImage>(promo->transform(), 0), std::move(picture));
    co_await WaitRealtime(0.1f);
    co_await MovePromo(kPromoShown);
    co_await WaitRealtime(3.f);
  }
}
