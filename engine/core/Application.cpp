/*
 * Stores the URL as the last one opened and logs it; nothing is launched.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

void Application::OpenURL(std::string_view url) {
  lastOpenedURL = std::string(url);
  Log::Info("[Application] open URL " + lastOpenedURL);
}
