#pragma once
#include <string>

// Where the game looks for games and maps, settings of the build that the programs may change
// from their command line: the root address of the web services (the server list, the map
// library with its files and the social links list) and where LAN discovery sends its
// requests. Tests, screenshots and end-to-end runs aim both at 127.0.0.1.
struct OnlineServices {
  static inline thread_local std::string webRoot = "http://127.0.0.1:8080";
  static inline thread_local std::string lanAddress = "255.255.255.255";

  static std::string ServerList() { return webRoot + "/serverlist"; }
  static std::string MapLibrary() { return webRoot + "/maps/"; }
  static std::string MapResources() { return webRoot + "/maps/resources/"; }
  static std::string SocialLinks() { return webRoot + "/social-links.txt"; }
};
