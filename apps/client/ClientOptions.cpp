/*
 * Turns the command line into either a filled ClientOptions or the text of a refusal. One pass
 * from left to right handles each argument and, where the option takes one, the value after it;
 * the first error ends the parse. Rules that tie options together are checked after the pass, so
 * the order in which options are given does not affect them.
 */
#include "apps/client/ClientOptions.h"

#include <charconv>
#include <cmath>

namespace {
// The whole text has to be the number: "1.5" gives 1.5, while "1.5s" stops short of the end and
// gives nothing. Zero is accepted.
std::optional<float> Seconds(std::string_view text) {
  float value = 0.f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", and a NaN would pass the test for negatives, hence
  // isfinite.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0.f)
    return std::nullopt;
  return value;
}

// Accepts 1 to 16384 with nothing after the digits; "0", "12px", an empty text and a number too
// large for an int all give nullopt.
std::optional<int> Whole(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 16384) return std::nullopt;
  return value;
}

ClientOptionsResult Refuse(std::string error) { return {std::nullopt, std::move(error)}; }
}  // namespace

const char* ClientUsage() {
  return "usage: hedgerow [--headless] [--view NAME] [--screenshot FILE] [--after SECONDS]\n"
         "                [--ready-within SECONDS] [--size WxH] [--fullscreen] [--font FILE] [--overlay]\n"
         "                [--home DIR] [--join ADDRESS:PORT] [--accept-terms] [--autoplay] [--say LINE]...\n"
         "                [--services URL] [--lan ADDRESS]\n"
         "views: demo, menu, match, weather, editor, online, host, loadout, lan, settings, hud, servers, maps\n";
}

ClientOptionsResult ParseClientOptions(std::span<const std::string_view> arguments) {
  ClientOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view arg = arguments[i];
    const bool takesValue =
        arg == "--view" || arg == "--screenshot" || arg == "--after" || arg == "--ready-within" || arg == "--size" ||
        arg == "--font" || arg == "--home" || arg == "--join" || arg == "--services" || arg == "--lan" ||
        arg == "--say";
    if (takesValue && i + 1 >= arguments.size()) return Refuse(std::string(arg) + " needs a value");
    // Stepping i here keeps the loop from reading the value as an option. The value is taken as it
    // stands, even if it begins with dashes.
    const std::string_view value = takesValue ? arguments[++i] : std::string_view();
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--fullscreen") {
      options.fullScreen = true;
    } else if (arg == "--overlay") {
      options.overlay = true;
    } else if (arg == "--accept-terms") {
      options.acceptTerms = true;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--help" || arg == "-h") {
      // Does not end the parse: a bad argument later on still gets a refusal.
      options.help = true;
    } else if (arg == "--view") {
      options.view = std::string(value);
    } else if (arg == "--screenshot") {
      options.screenshot = std::filesystem::path(value);
    } else if (arg == "--home") {
      options.home = std::filesystem::path(value);
    } else if (arg == "--join") {
      options.join = std::string(value);
    } else if (arg == "--services") {
      options.services = std::string(value);
    } else if (arg == "--lan") {
      options.lan = std::string(value);
    } else if (arg == "--say") {
      // Repeats add up here, whereas for the other options that take a value the last one given
      // wins.
      options.say.emplace_back(value);
    } else if (arg == "--font") {
      options.font = std::filesystem::path(value);
    } else if (arg == "--after") {
      options.after = Seconds(value);
      if (!options.after) return Refuse("--after needs a number of seconds, not \"" + std::string(value) + "\"");
    } else if (arg == "--ready-within") {
      const std::optional<float> seconds = Seconds(value);
      if (!seconds) return Refuse("--ready-within needs a number of seconds, not \"" + std::string(value) + "\"");
      options.readyWithin = *seconds;
    } else if (arg == "--size") {
      // "1280x720" splits at index 4 into "1280" and "720". A second x stays in the height's text,
      // which Whole then refuses.
      const size_t x = value.find('x');
      const auto w = x == std::string_view::npos ? std::nullopt : Whole(value.substr(0, x));
      const auto h = x == std::string_view::npos ? std::nullopt : Whole(value.substr(x + 1));
      if (!w || !h) return Refuse("--size needs WIDTHxHEIGHT, not \"" + std::string(value) + "\"");
      options.width = *w;
      options.height = *h;
    } else {
      return Refuse("unknown option \"" + std::string(arg) + "\"");
    }
  }
  if (options.headless && (options.screenshot || options.overlay))
    return Refuse("--screenshot and --overlay need a window; drop --headless");
  if (!options.say.empty() && !options.autoplay) return Refuse("--say needs --autoplay, which types the lines");
  // Tests whether a value is present, not its size, so "--after 0" keeps its zero.
  if (options.screenshot && !options.after) options.after = 1.f;
  return {options, {}};
}
