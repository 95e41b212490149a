/*
 * Checks the parts that bring a joining player up to date: cutting payloads into pieces, putting
 * them together again, the player table text, the choice of a team and the limit on sent pieces.
 * Payload bytes go through BytePieces::Split and come back from PieceReceiver, which keeps state
 * between calls, so the order of the Receive calls in a test is part of the case. The player table
 * is checked as exact text and then read back. No network is involved: the tests call the pieces'
 * logic directly and read log lines through a listener where a refusal must be reported.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "match/BeatCounter.h"
#include "match/BytePieces.h"
#include "match/PieceReceiver.h"
#include "match/PlayerTable.h"
#include "match/TeamChoice.h"

namespace {
// Neighbouring bytes differ (7, 38, 69, ...) and the pattern repeats after 256 bytes. Since 12000
// is not a multiple of 256, full pieces start at different points of the pattern, so swapped or
// lost pieces show up when the joined bytes are compared.
std::vector<uint8_t> Payload(size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
  return bytes;
}

std::vector<std::string> Logged(const std::function<void()>& fn) {
  std::vector<std::string> lines;
  // The listener writes into the local vector by reference, so it has to be removed before the
  // function returns; otherwise later log lines would write to a dead object.
  const int id = Log::AddListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
  fn();
  Log::RemoveListener(id);
  return lines;
}

// An empty payload still yields one empty piece, which the receiver needs in order to complete it.
// Among these cases the wait after the last piece is nonzero just for 24000, where several pieces
// end on a full one; 12000 is full too but is a single piece.
TEST(PieceChunker, CutsPayloadsIntoFullPiecesOf12000BytesThenTheRest) {
  struct Case {
    size_t length;
    std::vector<size_t> pieces;
    float waitAfterLast;
  } cases[] = {
      {12000, {12000}, 0.f},
      {12001, {12000, 1}, 0.f},
      {24000, {12000, 12000}, 0.25f},
      {36005, {12000, 12000, 12000, 5}, 0.f},
      {5, {5}, 0.f},
      {0, {0}, 0.f},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> payload = Payload(c.length);
    const std::vector<BytePiece> pieces = BytePieces::Split(payload, PayloadId::MapData);
    std::vector<size_t> lengths;
    std::vector<uint8_t> joined;
    for (const BytePiece& piece : pieces) {
      lengths.push_back(piece._byte.size());
      joined.insert(joined.end(), piece._byte.begin(), piece._byte.end());
      // The size field carries the length of the whole payload, not of the piece: for 12001 bytes
      // the second piece holds 1 byte and still declares 12001.
      EXPECT_EQ(piece._size, static_cast<int32_t>(c.length));
      EXPECT_EQ(piece._id, "map-data");
    }
    EXPECT_EQ(lengths, c.pieces) << c.length;
    EXPECT_EQ(joined, payload) << c.length;
    EXPECT_EQ(BytePieces::WaitAfterLast(c.length), c.waitAfterLast) << c.length;
  }
}

TEST(PieceChunker, APayloadNoReceiverWouldTakeIsNotSent) {
  // One byte above the limit is enough for a refusal; the sender then returns no pieces and logs a
  // single line that names the payload id.
  const std::vector<uint8_t> huge(static_cast<size_t>(BytePieces::MaxPayloadSize) + 1);
  std::vector<BytePiece> pieces;
  const auto lines = Logged([&] { pieces = BytePieces::Split(huge, PayloadId::HeightMapData); });
  EXPECT_TRUE(pieces.empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("heightmap-data"), std::string::npos);
}

TEST(ControlPieces, CarryTheirIdWithSizeZeroAndTheWeatherPairInItsBytes) {
  const BytePiece official = BytePieces::Official("Durareze");
  EXPECT_EQ(official._id, "official:Durareze");
  EXPECT_TRUE(official._byte.empty());
  EXPECT_EQ(official._size, 0);
  EXPECT_EQ(BytePieces::OfficialMapName(official._id), "Durareze");
  // The map name ends at the next colon, so anything behind it is left out.
  EXPECT_EQ(BytePieces::OfficialMapName("official:Durareze:extra"), "Durareze");
  // An official id with an empty name still gives a result, the empty text, whereas an id without
  // the prefix gives no result at all; callers can tell the two apart.
  EXPECT_EQ(BytePieces::OfficialMapName("official:"), "");
  EXPECT_FALSE(BytePieces::OfficialMapName("done"));

  const BytePiece weather = BytePieces::WeatherPiece("afternoonRain|rainCondition");
  EXPECT_EQ(weather._id, "weather-override");
  // Size 0 next to a nonempty byte list is fine here because control ids are not buffered, so
  // nobody compares the size with the bytes.
  EXPECT_EQ(weather._size, 0);
  EXPECT_EQ(BytePieces::Text(weather._byte), "afternoonRain|rainCondition");

  const BytePiece done = BytePieces::Control(PayloadId::Done);
  EXPECT_EQ(done._id, "done");
  EXPECT_TRUE(done._byte.empty());
}

TEST(PieceReceiver, CompletesOnThePieceThatReachesTheDeclaredSize) {
  PieceReceiver receiver;
  // 24001 bytes make pieces of 12000, 12000 and 1, so the running count goes 12000, 24000 and then
  // reaches the declared size on the single last byte.
  const std::vector<uint8_t> payload = Payload(24001);
  std::vector<PieceReceiver::Received> results;
  for (const BytePiece& piece : BytePieces::Split(payload, PayloadId::PlayerData))
    results.push_back(receiver.Receive(piece._byte, piece._size, piece._id));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].status, PieceReceiver::Received::Status::partial);
  EXPECT_EQ(results[0].received, 12000u);
  EXPECT_EQ(results[1].received, 24000u);
  EXPECT_EQ(results[1].size, 24001);
  EXPECT_EQ(results[2].status, PieceReceiver::Received::Status::complete);
  EXPECT_EQ(results[2].payload, payload);
  // Completion hands the payload over and gives its buffer back, both the held bytes and the
  // reserved memory.
  EXPECT_EQ(receiver.Held(PayloadId::PlayerData), 0u);
  EXPECT_EQ(receiver.Reserved(), 0u);

  // An empty payload completes on its one empty piece; the next payload opens a new buffer.
  const auto empty = receiver.Receive({}, 0, PayloadId::ExplosionsData);
  EXPECT_EQ(empty.status, PieceReceiver::Received::Status::complete);
  EXPECT_TRUE(empty.payload.empty());
}

// Pieces of different payloads may arrive mixed: a whole colour map comes between the two halves
// of the map data and must not disturb them.
TEST(PieceReceiver, KeepsOneBufferForEachPayloadIdAndNoneForOtherIds) {
  PieceReceiver receiver;
  const std::vector<uint8_t> map = Payload(10), colours = Payload(6);
  const std::vector<uint8_t> half(map.begin(), map.begin() + 5), rest(map.begin() + 5, map.end());
  EXPECT_EQ(receiver.Receive(half, 10, PayloadId::MapData).status, PieceReceiver::Received::Status::partial);
  EXPECT_EQ(receiver.Receive(colours, 6, PayloadId::ColorMapData).payload, colours);
  const auto whole = receiver.Receive(rest, 10, PayloadId::MapData);
  EXPECT_EQ(whole.status, PieceReceiver::Received::Status::complete);
  EXPECT_EQ(whole.payload, map);

  // Ids are matched exactly, capitals included, so "Player-Data" is not a payload id. Pieces under
  // such ids are reported as not buffered and take up no memory.
  for (const char* id : {"done", "get-team", "weather-override", "official:Durareze", "Player-Data", ""}) {
    EXPECT_FALSE(PieceReceiver::IsBuffered(id));
    EXPECT_EQ(receiver.Receive(map, 10, id).status, PieceReceiver::Received::Status::notBuffered) << id;
  }
  EXPECT_EQ(receiver.Reserved(), 0u);
}

TEST(PieceReceiver, RefusesBadSizesAndOverfillingPiecesAndRestartsOnAChangedSize) {
  using Status = PieceReceiver::Received::Status;
  PieceReceiver receiver;
  const std::vector<uint8_t> four = Payload(4);
  // Sizes just outside both ends of the allowed range and the extreme values of the type are
  // refused, and the log line has to name the size.
  for (int32_t size : {-1, INT32_MIN, BytePieces::MaxPayloadSize + 1, INT32_MAX}) {
    PieceReceiver::Received result;
    const auto lines = Logged([&] { result = receiver.Receive(four, size, PayloadId::HeightMapData); });
    EXPECT_EQ(result.status, Status::refused) << size;
    ASSERT_EQ(lines.size(), 1u) << size;
    EXPECT_NE(lines[0].find(std::to_string(size)), std::string::npos) << lines[0];
  }
  EXPECT_EQ(receiver.Receive(four, BytePieces::MaxPayloadSize, PayloadId::HeightMapData).status, Status::partial);
  // Four bytes arrived while the largest size was declared. Memory must grow with what has been
  // received, at most twice that here, so a large declared size alone cannot claim much memory.
  EXPECT_LE(receiver.Reserved(), 4u * 2);

  // A declared size that changes mid-payload starts it over from that piece.
  EXPECT_EQ(receiver.Receive(four, 6, PayloadId::HeightMapData).status, Status::partial);
  // The earlier four bytes, declared with the largest size, are gone: 4 are held, not 8. The two
  // bytes that follow then make up the 6 of the new size.
  EXPECT_EQ(receiver.Held(PayloadId::HeightMapData), 4u);
  const std::vector<uint8_t> two = Payload(2);
  const auto restarted = receiver.Receive(two, 6, PayloadId::HeightMapData);
  EXPECT_EQ(restarted.status, Status::complete);
  EXPECT_EQ(restarted.payload.size(), 6u);

  // More bytes than declared: the piece and the payload in progress are dropped.
  EXPECT_EQ(receiver.Receive(two, 5, PayloadId::MapData).status, Status::partial);
  // 2 held bytes plus 4 new ones make 6, more than the declared 5, so the piece is refused and the
  // 2 bytes are given up as well.
  EXPECT_EQ(receiver.Receive(four, 5, PayloadId::MapData).status, Status::refused);
  EXPECT_EQ(receiver.Held(PayloadId::MapData), 0u);
  // With a declared size of 0, any byte is already too many. The next line shows that a refusal
  // leaves nothing behind that could spoil a new payload under the same id.
  EXPECT_EQ(receiver.Receive(four, 0, PayloadId::MapData).status, Status::refused);
  EXPECT_EQ(receiver.Receive(four, 4, PayloadId::MapData).payload, four);
}

// Random pieces run against a small model: the map holds, by id, the size last declared for a
// payload in progress. The receiver must stay within that model after each step. The generator
// starts from a fixed seed, so a failing run can be repeated.
TEST(PieceReceiver, HostilePiecesNeverCrashItOrMakeItHoldMoreThanDeclared) {
  static const char* ids[] = {"player-data",     "heightmap-data", "colormap-data", "map-data",
                              "explosions-data", "done",           "official:x",    "map-dat"};
  RandomSource random(20240611);
  PieceReceiver receiver;
  std::map<std::string, size_t> declared;
  const int32_t sizes[] = {
      -1, 0, 1, 7, 12000, 24001, BytePieces::MaxPayloadSize, BytePieces::MaxPayloadSize + 1, INT32_MIN, INT32_MAX};
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 4000; ++i) {
    // The upper end of Range is not included: 8 and 10 match the lengths of the two arrays.
    const std::string id = ids[random.Range(0, 8)];
    // About a third of the sizes are drawn from -5 to 39999; the others come from the edge values
    // listed above, which plain random numbers would seldom hit.
    const int32_t size = random.Range(0, 3) == 0 ? random.Range(-5, 40000) : sizes[random.Range(0, 10)];
    bytes.resize(static_cast<size_t>(random.Range(0, 3) == 0 ? random.Range(0, 30) : random.Range(0, 13000)));
    for (auto& b : bytes) b = static_cast<uint8_t>(random.NextUInt());

    const auto result = receiver.Receive(bytes, size, id);
    using Status = PieceReceiver::Received::Status;
    if (result.status == Status::partial) declared[id] = static_cast<size_t>(size);
    // A refusal counts like a completion, leaving 0 declared bytes, so the check below also proves
    // that a refused piece drops what its id had collected before.
    if (result.status == Status::complete || result.status == Status::refused) declared[id] = 0;
    if (result.status == Status::complete) {
      ASSERT_EQ(result.payload.size(), static_cast<size_t>(size));
    }
    if (!PieceReceiver::IsBuffered(id)) {
      ASSERT_EQ(result.status, Status::notBuffered);
    }

    // The sum over the payloads in progress limits the reserved memory, not just the bytes held,
    // so spare capacity must not pass the declared sizes either.
    size_t bound = 0;
    for (const auto& [bufferId, bufferSize] : declared) {
      ASSERT_LE(receiver.Held(bufferId), bufferSize);
      bound += bufferSize;
    }
    ASSERT_LE(receiver.Reserved(), bound);
  }
}

// A name with '*' or a newline would shift the fields or cut the line, so writing strips such
// characters. The second entry packs several of them into one name, and the third carries the
// largest 32-bit vehicle id to show that it is not read as a signed number.
TEST(PlayerTable, RoundTripsEveryFieldAndNoNameCanBreakTheSeparators) {
  const std::vector<PlayerTableEntry> host = {
      {"Player1", "Host", true, 80, 3, 1, "Red", ClassRole::tanker, 44, 0},
      {"Player7", " St*ar\nLine\r<b>|/ ", false, 0, 0, 12, "Blue", ClassRole::medic, 0, -1},
      {"Player9", "Üñí", false, 100, 0, 0, "Lobby", ClassRole::assault, 4294967295u, 2},
  };
  const std::string text = PlayerTable::Write(host);
  // A line has ten fields in a fixed order, with the class written as its number: tanker is 4,
  // medic 1 and assault 0.
  EXPECT_EQ(text,
            "Player1*Host*true*80*3*1*Red*4*44*0\n"
            "Player7*StarLineb*false*0*0*12*Blue*1*0*-1\n"
            "Player9*Üñí*false*100*0*0*Lobby*0*4294967295*2\n");

  const PlayerTable::ReadResult read = PlayerTable::Read(text);
  EXPECT_TRUE(read.whole);
  ASSERT_EQ(read.entries.size(), 3u);
  for (size_t i = 0; i < host.size(); ++i) {
    const PlayerTableEntry& got = read.entries[i];
    // The player id is left out of the comparison because cleaning changes it on the way; the
    // second entry's result is checked after the loop.
    EXPECT_EQ(got.name, host[i].name);
    EXPECT_EQ(got.ready, host[i].ready);
    EXPECT_EQ(got.health, host[i].health);
    EXPECT_EQ(got.killCount, host[i].killCount);
    EXPECT_EQ(got.deathCount, host[i].deathCount);
    EXPECT_EQ(got.team, host[i].team);
    EXPECT_EQ(got.myClass, host[i].myClass);
    EXPECT_EQ(got.currentVehicleId, host[i].currentVehicleId);
    EXPECT_EQ(got.currentVehicleSeat, host[i].currentVehicleSeat);
  }
  EXPECT_EQ(read.entries[1]._playerID, "StarLineb");
}

// Fragments such as "x" and blank lines are passed over, but a line with seven fields or a bad
// value stops the reading: the entries before it stay, the good line after it is not read, and the
// table is marked as not whole. Class 9 and vehicle -1 are bad values, while an eleventh field is
// ignored.
TEST(PlayerTable, ABadLineEndsTheTableAndShortLinesAreSkipped) {
  const std::string good = "Player1*A*true*100*0*0*Red*0*0*0";
  struct Case {
    std::string text;
    size_t entries;
    bool whole;
  } cases[] = {
      {"\n\nx\n" + good + "\n\n", 1, true},
      {good + "\nPlayer2*B*true*x*0*0*Red*0*0*0\n" + good, 1, false},
      {good + "\nPlayer2*B*true*100*0*0*Red\n" + good, 1, false},
      {good + "\nPlayer2*B*true*100*0*0*Red*9*0*0\n", 1, false},
      {good + "\nPlayer2*B*true*100*0*0*Red*0*-1*0\n", 1, false},
      {good + "\nPlayer2*<i>B*true*100*0*0*Red*0*0*0*extra\n", 2, true},
      {"**********\n", 0, false},
      {"", 0, true},
  };
  for (const Case& c : cases) {
    const PlayerTable::ReadResult read = PlayerTable::Read(c.text);
    EXPECT_EQ(read.entries.size(), c.entries) << c.text;
    EXPECT_EQ(read.whole, c.whole) << c.text;
  }
  // Names are cleaned on reading too, so text that was not written by this table still cannot
  // bring tags in.
  EXPECT_EQ(PlayerTable::Read(good + "\nPlayer2*<i>B*true*100*0*0*Red*0*0*0\n").entries[1]._playerID, "iB");
}

TEST(TeamChoice, JoinsTheSideWithFewerSoldiersCountingBots) {
  RandomSource random(5);
  TeamHeadcount botsTip;
  // Red ends with 2, Blue with 1 player and 2 bots, so 3; Lobby and Free count for neither side.
  // Without the bots Blue would look smaller and the answer would flip.
  for (const char* team : {"Red", "Red", "Blue", "Lobby"}) botsTip.CountPlayer(team);
  for (const char* team : {"Blue", "Blue", "Free"}) botsTip.CountBot(team);
  EXPECT_EQ(TeamChoice::WhichTeamToJoin(botsTip, random), "Red");

  TeamHeadcount redBots;
  redBots.CountPlayer("Blue");
  redBots.CountBot("Red");
  redBots.CountBot("Red");
  EXPECT_EQ(TeamChoice::WhichTeamToJoin(redBots, random), "Blue");

  TeamHeadcount even;
  even.CountPlayer("Red");
  even.CountBot("Blue");
  int red = 0;
  // Equal sides are settled by chance. Over 1000 even draws the spread is about 16, so limits of
  // 400 and 600 leave wide room and still catch a fixed choice.
  for (int i = 0; i < 1000; ++i) red += TeamChoice::WhichTeamToJoin(even, random) == "Red";
  EXPECT_GT(red, 400);
  EXPECT_LT(red, 600);
}

// The host judges a joiner's request on the sides as they stand when it lands; the joiner
// itself, still in the lobby, counts on neither side.
TEST(TeamChoice, TheHostGivesAJoinerTheSmallerSideAndOnATieTheSideItAskedFor) {
  struct Case {
    std::vector<const char*> players, bots;
    const char* asked;
    const char* given;
  };
  // In the first two cases Blue has 1 + 2 = 3 against 4 for Red and is given whatever was asked.
  // The next two stand at 3 to 3, so the wish decides. In the last one Red is empty against one
  // Blue bot and is given against the wish.
  const Case cases[] = {
      {{"Blue", "Lobby"}, {"Red", "Red", "Red", "Red", "Blue", "Blue"}, "Red", "Blue"},
      {{"Blue", "Lobby"}, {"Red", "Red", "Red", "Red", "Blue", "Blue"}, "Blue", "Blue"},
      {{"Red", "Lobby"}, {"Red", "Red", "Blue", "Blue", "Blue"}, "Red", "Red"},
      {{"Red", "Lobby"}, {"Red", "Red", "Blue", "Blue", "Blue"}, "Blue", "Blue"},
      {{"Lobby", "Lobby"}, {"Blue", "Free"}, "Blue", "Red"},
  };
  for (const Case& c : cases) {
    TeamHeadcount headcount;
    for (const char* team : c.players) headcount.CountPlayer(team);
    for (const char* team : c.bots) headcount.CountBot(team);
    EXPECT_EQ(TeamChoice::JoiningTeam(headcount, c.asked), c.given) << c.asked << " with " << c.bots.size() << " bots";
  }
}

TEST(SendByteLimit, TheFortyFirstPieceInOneBeatWindowIsDroppedWithItsLogLine) {
  BeatCounter networkRate;
  // The whole allowance is used up first, and each of these calls must still be echoed; the call
  // after the loop is number 41, the count that the log line shows.
  for (int i = 0; i < BeatCounter::Limit; ++i)
    ASSERT_TRUE(SendByteAction::Decide(networkRate, "Player7", 0, 0, PayloadId::DoneLoadingMap).echo) << i;
  SendByteAction dropped;
  const auto lines =
      Logged([&] { dropped = SendByteAction::Decide(networkRate, "Player7", 0, 0, PayloadId::DoneLoadingMap); });
  EXPECT_FALSE(dropped.echo);
  // A dropped piece has no effect at all: besides the missing echo, the player is not marked as
  // done loading either.
  EXPECT_FALSE(dropped.markDoneLoadingMap);
  EXPECT_EQ(lines, std::vector<std::string>{"[Server][PlayerControl][Player7] too many SendByte calls [41], ignored."});

  // Reset opens a new window, and the call after it counts as the first one again.
  networkRate.Reset();
  EXPECT_TRUE(SendByteAction::Decide(networkRate, "Player7", 0, 0, PayloadId::DoneLoadingMap).echo);
  EXPECT_EQ(networkRate.count(), 1);
}

// The mark depends on the id alone, while the echo also needs both numbers to be 0; a 3 in the
// first or a 9 in the second is enough to stop it.
TEST(SendByteLimit, OnlyAnEmptyDoneLoadingMapIsEchoed) {
  BeatCounter networkRate;
  const auto empty = SendByteAction::Decide(networkRate, "Player2", 0, 0, PayloadId::DoneLoadingMap);
  EXPECT_TRUE(empty.markDoneLoadingMap);
  EXPECT_TRUE(empty.echo);
  const auto carrying = SendByteAction::Decide(networkRate, "Player2", 3, 0, PayloadId::DoneLoadingMap);
  EXPECT_TRUE(carrying.markDoneLoadingMap);
  EXPECT_FALSE(carrying.echo);
  EXPECT_FALSE(SendByteAction::Decide(networkRate, "Player2", 0, 9, PayloadId::DoneLoadingMap).echo);
  const auto other = SendByteAction::Decide(networkRate, "Player2", 0, 0, PayloadId::PlayerData);
  EXPECT_FALSE(other.markDoneLoadingMap);
  EXPECT_FALSE(other.echo);
  // All four calls count towards the limit, including those that were not echoed.
  EXPECT_EQ(networkRate.count(), 4);
}
}  // namespace
