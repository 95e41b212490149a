/*
 * Builds the start-up screen and gives BeforeMenu the parts it works with later: the policy
 * address, the loading label and the terms panel. The buttons call back into the same BeforeMenu
 * through captured references, so it must outlive them.
 */
#include "content/StartupCanvas.h"

#include "content/MenuWidgets.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/BeforeMenu.h"

namespace {
using namespace MenuWidgets;
constexpr Vector2 kCentre{0.5f, 0.5f};

constexpr const char* kTerms =
    "Hedgerow is a game of war played with others over the network. Other players see your name, "
    "your messages and what you do in a match, and the host of a match may remove or ban you.\n\n"
    "The game keeps your settings on this device. It sends nothing about you anywhere but to the "
    "games you host or join. Read the privacy policy for the whole of it.\n\n"
    "By accepting you agree to these terms and to the privacy policy.";
}  // namespace

void BuildStartupCanvas(BeforeMenu& startup) {
  startup.policyAddress = "https://hedgerow.example/policy.html";
  Transform& top = ScreenCanvas("Canvas_Startup");

  // Anchored to the bottom right corner, so the offset of -40 and 30 moves the label inwards from
  // both edges.
  Text* loading = Label(top, "LOADING...", {1.f, 0.f}, {-40.f, 30.f}, {300.f, 40.f}, 26);
  loading->alignment = TextAnchor::MiddleRight;
  startup.loadingText = loading;

  Image* terms = Box(top, "Terms Panel", kCentre, {0.f, 0.f}, {760.f, 520.f}, kPanel);
  Transform& inTerms = terms->transform();
  Label(inTerms, "<b>TERMS OF PLAY</b>", {0.5f, 1.f}, {0.f, -24.f}, {700.f, 50.f}, 34);
  Text* body = Label(inTerms, kTerms, kCentre, {0.f, 20.f}, {680.f, 300.f}, 19);
  body->alignment = TextAnchor::UpperLeft;
  // Three buttons 220 wide stand 240 apart, which leaves gaps of 20.
  TextButton(inTerms, "PRIVACY POLICY", {0.5f, 0.f}, {-240.f, 36.f}, {220.f, 52.f}, [&startup] { startup.ShowPolicy(); });
  TextButton(inTerms, "ACCEPT", {0.5f, 0.f}, {0.f, 36.f}, {220.f, 52.f}, [&startup] { startup.AcceptTerms(); });
  TextButton(inTerms, "QUIT", {0.5f, 0.f}, {240.f, 36.f}, {220.f, 52.f}, [&startup] { startup.QuitGame(); });
  // Shown only until the terms were accepted once.
  terms->gameObject().SetActive(false);
  // Text and buttons are children of the panel, so switching this one object shows or hides them
  // together.
  startup.acceptTerm = &terms->gameObject();
}
