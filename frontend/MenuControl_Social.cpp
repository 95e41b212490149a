// The link buttons: each opens the community pages that the social links list names for
// its id.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/web/WebRequest.h"
#include "frontend/MapLibraryRules.h"
#include "frontend/MenuControl.h"

namespace {
constexpr float kLinksTimeout = 10.f;
constexpr std::string_view kChatId = "discord";
}  // namespace

void MenuControl::OpenSocial(const std::string& id) {
  if (socialRoutine) StopRoutine(socialRoutine);
  socialRoutine = StartRoutine(RedirectSocial(id));
}

// Only https pages are opened from the downloaded list.
Routine MenuControl::RedirectSocial(std::string id) {
  WebRequest request = WebRequest::Get(socialLinksLink, kLinksTimeout);
  co_await request;
  if (!request.error().empty()) {
    if (id != kChatId) co_return;
    Application::OpenURL(communityInviteLink);
    Log::Info("[Menu] offline link: " + communityInviteLink);
    co_return;
  }
  for (const std::string& link : MapLibraryRules::SocialLinks(request.text(), id)) {
    Application::OpenURL(link);
    Log::Info("[Menu] online link:" + link);
  }
  for (const std::string& link : MapLibraryRules::RefusedLinks(request.text(), id))
    Log::Warning("[Menu] not an https link, left closed: " + link);
}
