// The statements both stores prepare, written once with $N parameters (PostgreSQL's form;
// the SQLite store binds them by those names). Only the run claim differs between the two.
#pragma once

namespace gelmo::board::sql {

inline constexpr const char* kCreatePlayer =
    "INSERT INTO players (token_hash, created_at) VALUES ($1, $2) RETURNING id";
inline constexpr const char* kPlayer =
    "SELECT id, token_hash, COALESCE(name, ''), runs_accepted FROM players WHERE id = $1";
inline constexpr const char* kSetName = "UPDATE players SET name = $2 WHERE id = $1";

inline constexpr const char* kHit =
    "INSERT INTO rate_windows (bucket, window_start, hits) VALUES ($1, $2, 1) "
    "ON CONFLICT (bucket, window_start) DO UPDATE SET hits = rate_windows.hits + 1 RETURNING hits";
inline constexpr const char* kDropWindows = "DELETE FROM rate_windows WHERE window_start < $1";

// $9: state, $10: reason ('' for none), $11: submitted at, $12: finished at (0 while pending),
// $13: the run's key ('' for none).
inline constexpr const char* kAddRun =
    "INSERT INTO runs (player_id, board, day, seed, frames, claimed_score, claimed_coins, replay, "
    "state, reason, submitted_at, finished_at, run_key) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, NULLIF($10, ''), $11, NULLIF($12, CAST(0 AS BIGINT)), "
    "NULLIF($13, '')) "
    "RETURNING id";
// Another run of the same key that already counts: a copy of it counts for nobody else.
inline constexpr const char* kCountedTwin =
    "SELECT b.id FROM runs a JOIN runs b ON b.run_key = a.run_key "
    "WHERE a.id = $1 AND b.state = 'accepted' AND b.id <> a.id LIMIT 1";
inline constexpr const char* kRun =
    "SELECT id, player_id, state, score, coins, reason, claimed_score, board, day FROM runs "
    "WHERE id = $1";
inline constexpr const char* kGiveUp =
    "UPDATE runs SET state = 'rejected', reason = $2, finished_at = $1, lease_until = NULL "
    "WHERE state = 'pending' AND attempts >= $3 AND lease_until < $1";
// $1 owner, $2 lease end, $3 now.
inline constexpr const char* kClaimSqlite =
    "UPDATE runs SET lease_owner = $1, lease_until = $2, attempts = attempts + 1 "
    "WHERE id = (SELECT id FROM runs WHERE state = 'pending' "
    "AND (lease_until IS NULL OR lease_until < $3) ORDER BY id LIMIT 1) "
    "RETURNING id, player_id, board, day, replay, attempts";
inline constexpr const char* kClaimPostgres =
    "UPDATE runs SET lease_owner = $1, lease_until = $2, attempts = attempts + 1 "
    "WHERE id = (SELECT id FROM runs WHERE state = 'pending' "
    "AND (lease_until IS NULL OR lease_until < $3) ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) "
    "RETURNING id, player_id, board, day, replay, attempts";
// $1 run, $2 owner, $3 state, $4 score, $5 coins, $6 reason ('' for none), $7 now.
inline constexpr const char* kFinish =
    "UPDATE runs SET state = $3, score = $4, coins = $5, reason = NULLIF($6, ''), "
    "finished_at = $7, lease_until = NULL "
    "WHERE id = $1 AND lease_owner = $2 AND state = 'pending' RETURNING player_id, board, day";
inline constexpr const char* kCountAccepted =
    "UPDATE players SET runs_accepted = runs_accepted + 1 WHERE id = $1";
inline constexpr const char* kBest =
    "INSERT INTO board_best (board, day, player_id, score, run_id) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (board, day, player_id) DO UPDATE SET score = excluded.score, "
    "run_id = excluded.run_id WHERE excluded.score > board_best.score";
inline constexpr const char* kPending = "SELECT COUNT(*) FROM runs WHERE state = 'pending'";

// Boards: score descending, the earlier run first among equal scores.
inline constexpr const char* kTop =
    "SELECT b.player_id, COALESCE(p.name, ''), b.score, b.run_id FROM board_best b "
    "JOIN players p ON p.id = b.player_id WHERE b.board = $1 AND b.day = $2 "
    "ORDER BY b.score DESC, b.run_id ASC LIMIT $3";
inline constexpr const char* kMine =
    "SELECT b.player_id, COALESCE(p.name, ''), b.score, b.run_id FROM board_best b "
    "JOIN players p ON p.id = b.player_id WHERE b.board = $1 AND b.day = $2 AND b.player_id = $3";
// The neighbours and the count ahead are each split at the player's own score, so that every
// part is one range of the board's index (an OR across the two would scan the whole board).
inline constexpr const char* kAheadCount =
    "SELECT (SELECT COUNT(*) FROM board_best WHERE board = $1 AND day = $2 AND score > $3) + "
    "(SELECT COUNT(*) FROM board_best WHERE board = $1 AND day = $2 AND score = $3 AND run_id < $4)";
inline constexpr const char* kAbove =
    "SELECT n.player_id, COALESCE(p.name, ''), n.score, n.run_id FROM ("
    "SELECT * FROM (SELECT player_id, score, run_id FROM board_best WHERE board = $1 AND day = $2 "
    "AND score = $3 AND run_id < $4 ORDER BY run_id DESC LIMIT $5) AS same "
    "UNION ALL SELECT * FROM (SELECT player_id, score, run_id FROM board_best WHERE board = $1 AND day = $2 "
    "AND score > $3 ORDER BY score ASC, run_id DESC LIMIT $5) AS higher) AS n "
    "JOIN players p ON p.id = n.player_id ORDER BY n.score ASC, n.run_id DESC LIMIT $5";
inline constexpr const char* kBelow =
    "SELECT n.player_id, COALESCE(p.name, ''), n.score, n.run_id FROM ("
    "SELECT * FROM (SELECT player_id, score, run_id FROM board_best WHERE board = $1 AND day = $2 "
    "AND score = $3 AND run_id > $4 ORDER BY run_id ASC LIMIT $5) AS same "
    "UNION ALL SELECT * FROM (SELECT player_id, score, run_id FROM board_best WHERE board = $1 AND day = $2 "
    "AND score < $3 ORDER BY score DESC, run_id ASC LIMIT $5) AS lower) AS n "
    "JOIN players p ON p.id = n.player_id ORDER BY n.score DESC, n.run_id ASC LIMIT $5";

inline constexpr const char* kMigrationsTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, name TEXT NOT NULL, "
    "applied_at BIGINT NOT NULL)";
inline constexpr const char* kAppliedMigrations = "SELECT version FROM schema_migrations";
inline constexpr const char* kRecordMigration =
    "INSERT INTO schema_migrations (version, name, applied_at) VALUES ($1, $2, $3)";

}  // namespace gelmo::board::sql
