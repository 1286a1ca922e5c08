// What the BOARD panel says against a served board: each of its states from the client's real
// answers, a fetch answered late (the frame's calls return at once and the panel says it is
// asking), offline, and the name rule the game uses against the one the board enforces.
#include <netinet/in.h>
#include <sys/socket.h>

#include "board/board_client.hpp"
#include "client_fixture.hpp"
#include "menu/board_link.hpp"
#include "scenes/board_panel.hpp"

namespace gelmo::board::testing {
namespace {

class BoardPanelTest : public ServedClientTest {
 protected:
  static BoardPanelLines Describe(const BoardClient& c, const std::string& url) {
    const BoardView v = c.View();
    return DescribeBoard(true, BoardSettings{true, url, ""}, url, &v);
  }
};

TEST_F(BoardPanelTest, WithoutABoardThePanelSaysWhy) {
  // clang-format off
  const struct { bool available; BoardSettings settings; BoardPanelState state; const char* says; } cases[] = {
      {false, {},                                BoardPanelState::Unavailable, "no board"},
      {true,  {},                                BoardPanelState::NotSetUp,    "No board set up"},
      {true,  {false, "http://example.org", ""}, BoardPanelState::Off,         "The board is off"},
  };
  // clang-format on
  for (const auto& c : cases) {
    const BoardPanelLines l = DescribeBoard(c.available, c.settings, "", nullptr);
    EXPECT_EQ(l.state, c.state) << c.says;
    EXPECT_NE(l.message.find(c.says), std::string::npos) << l.message;
    EXPECT_EQ(l.daily.count + l.mode.count, 0);
  }
}

TEST_F(BoardPanelTest, AnEmptyBoardThenTheListsWithYourRank) {
  BoardClient client(Url(), folder);
  client.Refresh("default");
  EXPECT_EQ(Describe(client, Url()).state, BoardPanelState::Loading);  // asked, not answered yet
  client.WaitIdle();
  BoardPanelLines l = Describe(client, Url());
  EXPECT_EQ(l.state, BoardPanelState::Empty);
  EXPECT_NE(l.message.find("No runs"), std::string::npos);

  // Someone else's run and one of ours, both on the Default board.
  auto c = board->Client();
  const NewPlayer other = CreatePlayer(c);
  FakeRun theirs;
  theirs.score = 900;
  ASSERT_EQ(c.Post("/v1/runs", Bearer(other.token), theirs.Text(), "application/octet-stream")->status, 202);
  FakeRun mine;
  mine.score = 400;
  client.SetName("Hopper");
  client.Submit(mine.Data());
  client.WaitIdle();
  Verify();
  client.Refresh("default");
  client.WaitIdle();
  l = Describe(client, Url());
  ASSERT_EQ(l.state, BoardPanelState::Lists);
  EXPECT_EQ(l.mode.title, "DEFAULT");
  ASSERT_EQ(l.mode.count, 2);
  EXPECT_EQ(l.mode.rows[0].rank, "1.");
  EXPECT_EQ(l.mode.rows[0].name, "(no name)");
  EXPECT_EQ(l.mode.rows[0].score, "900");
  EXPECT_FALSE(l.mode.rows[0].you);
  EXPECT_EQ(l.mode.rows[1].name, "Hopper");
  EXPECT_TRUE(l.mode.rows[1].you);
  EXPECT_EQ(l.mode.you, "You: 2. with 400");
  EXPECT_EQ(l.daily.count, 0);  // no daily run today, and the list says so
  EXPECT_EQ(l.daily.rows[0].name, "No daily runs yet today");
  EXPECT_EQ(l.daily.you, "You: no run here yet");
  EXPECT_NE(l.player.find("You are Hopper"), std::string::npos) << l.player;
}

TEST_F(BoardPanelTest, OfflineSaysSoAndCountsTheRunsWaiting) {
  BoardClient client("http://127.0.0.1:1", folder);  // nothing listens there
  client.Submit(FakeRun{}.Data());
  client.Refresh("random");
  client.WaitIdle();
  const BoardPanelLines l = Describe(client, "http://127.0.0.1:1");
  EXPECT_EQ(l.state, BoardPanelState::Offline);
  EXPECT_NE(l.message.find("Can't reach the board"), std::string::npos);
  EXPECT_NE(l.player.find("1 run waits to go out"), std::string::npos) << l.player;
}

// A board that takes the connection and never answers: what the frame calls returns at once,
// the panel says it is asking, and a client stopped then does not wait out the request.
TEST_F(BoardPanelTest, AFetchAnsweredLateNeverHoldsTheFrame) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

  const auto start = std::chrono::steady_clock::now();
  {
    BoardClient client(url, folder);
    const uint64_t before = client.Revision();
    client.Refresh("default");
    client.SetName("Late");
    client.Submit(FakeRun{}.Data());
    EXPECT_GT(client.Revision(), before);
    // The board has not said a word (nobody accepts on the socket), and yet: asking.
    const BoardPanelLines l = Describe(client, url);
    EXPECT_EQ(l.state, BoardPanelState::Loading);
    EXPECT_NE(l.message.find("Asking"), std::string::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let a request get under way
    EXPECT_EQ(Describe(client, url).state, BoardPanelState::Loading);
  }  // stopped and joined: the request under way is cut short
  // The client's own timeout is 10 s: a stop that waited for it would be seen here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ::close(listener);
  // What was handed over is in the outbox all the same.
  EXPECT_EQ(Outbox(), 1u);
}

// The game refuses a name before the board sees it by the same rule the board applies.
TEST_F(BoardPanelTest, TheGamesNameRuleIsTheBoards) {
  auto c = board->Client();
  const NewPlayer p = CreatePlayer(c);
  const char* names[] = {"Hopper",       "a",        "Sixteen_chars_ok", "Seventeen_chars_x", "",
                         " lead",        "trail ",   "in side",          "dots.and-dash_",    "semi;colon",
                         "quote'",       "<b>",      "tab\there",        "caf\xc3\xa9",       "0123456789",
                         "x'); DROP --", "ABCxyz.09"};
  for (const char* name : names) {
    const auto r = c.Put("/v1/players/" + std::to_string(p.id) + "/name", Bearer(p.token),
                         nlohmann::json{{"name", name}}.dump(), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(IsBoardName(name), r->status == 200) << "'" << name << "': " << r->status;
  }
}

// The setting beside the save: kept whole, a damaged file gives the defaults, and changing it
// starts, moves and stops the client.
TEST_F(BoardPanelTest, TheSettingIsKeptAndStartsTheClient) {
  const std::string dir = (db->Dir() / "save_board").string();
  std::vector<std::string> made;
  auto factory = [&](const std::string& url, const std::string& f) -> std::unique_ptr<IBoardClient> {
    made.push_back(url);
    return std::make_unique<BoardClient>(url, f);
  };
  BoardLink::Install(dir, true, "", factory);
  EXPECT_EQ(BoardLink::Client(), nullptr);
  BoardLink::SetAddress("not an address");
  EXPECT_EQ(BoardLink::Client(), nullptr);
  BoardLink::SetAddress(Url());
  ASSERT_NE(BoardLink::Client(), nullptr);
  BoardLink::SetName("Kept");
  BoardLink::SetName("bad;name");  // refused: the kept one stays
  BoardLink::Shutdown();

  const BoardSettings kept = LoadBoardSettings(dir + "/settings.json");
  EXPECT_TRUE(kept.on);
  EXPECT_EQ(kept.url, Url());
  EXPECT_EQ(kept.name, "Kept");

  // The next start uses it and gives the client the name; off stops the client.
  BoardLink::Install(dir, true, "", factory);
  ASSERT_NE(BoardLink::Client(), nullptr);
  EXPECT_EQ(made, (std::vector<std::string>{Url(), Url()}));
  BoardLink::SetOn(false);
  EXPECT_EQ(BoardLink::Client(), nullptr);
  BoardLink::SetOn(true);
  ASSERT_NE(BoardLink::Client(), nullptr);
  static_cast<BoardClient*>(BoardLink::Client())->WaitIdle();
  EXPECT_EQ(BoardLink::Client()->View().name, "Kept");
  BoardLink::Shutdown();

  // --board for one session does not touch the setting.
  BoardLink::Install(dir, true, "http://127.0.0.1:1", factory);
  EXPECT_EQ(BoardLink::Url(), "http://127.0.0.1:1");
  BoardLink::Shutdown();
  EXPECT_EQ(LoadBoardSettings(dir + "/settings.json").url, Url());

  {
    std::ofstream damaged(dir + "/settings.json", std::ios::trunc);
    damaged << "{\"on\": true, \"url\": \"ftp://x\", \"name\": \"" << std::string(40, 'n') << "\"";
  }
  const BoardSettings fallback = LoadBoardSettings(dir + "/settings.json");
  EXPECT_FALSE(fallback.on);
  EXPECT_TRUE(fallback.url.empty());
  EXPECT_TRUE(fallback.name.empty());
  BoardLink::Install("", false, "", {});
}

TEST(BoardAddress, OnlyHttpAddressesWithAHost) {
  for (const char* ok : {"http://127.0.0.1:8130", "https://board.example.org", "http://h/x"})
    EXPECT_TRUE(IsBoardAddress(ok)) << ok;
  for (const char* bad :
       {"", "127.0.0.1:8130", "ftp://h", "http://", "http:///x", "http://a b", "file:///etc", "http://h\n"})
    EXPECT_FALSE(IsBoardAddress(bad)) << bad;
}

}  // namespace
}  // namespace gelmo::board::testing
