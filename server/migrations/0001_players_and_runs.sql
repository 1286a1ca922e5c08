-- Players, their submitted runs and the boards built from the accepted ones.
-- The same file runs on SQLite and on PostgreSQL; @ID@ and @BYTES@ stand for the two
-- types the dialects spell differently (an auto-numbered key, a byte string).

CREATE TABLE players (
  id @ID@,
  token_hash @BYTES@ NOT NULL,
  name TEXT,
  created_at BIGINT NOT NULL,
  runs_accepted BIGINT NOT NULL DEFAULT 0
);

-- board: daily | default | random. day: the daily shaft's date, or the UTC day a
-- default/random run was submitted. A pending run with a lease in the future is being
-- verified by the worker named in lease_owner; one whose lease ran out goes to the next.
CREATE TABLE runs (
  id @ID@,
  player_id BIGINT NOT NULL REFERENCES players (id),
  board TEXT NOT NULL,
  day TEXT NOT NULL,
  seed BIGINT NOT NULL,
  frames BIGINT NOT NULL,
  claimed_score BIGINT NOT NULL,
  claimed_coins BIGINT NOT NULL,
  replay @BYTES@ NOT NULL,
  state TEXT NOT NULL DEFAULT 'pending',
  score BIGINT,
  coins BIGINT,
  reason TEXT,
  submitted_at BIGINT NOT NULL,
  lease_owner BIGINT,
  lease_until BIGINT,
  attempts INTEGER NOT NULL DEFAULT 0,
  finished_at BIGINT
);
CREATE INDEX runs_pending ON runs (id) WHERE state = 'pending';
CREATE INDEX runs_player ON runs (player_id);

-- Each player's best accepted run per board and day; day '' is the all-time board.
CREATE TABLE board_best (
  board TEXT NOT NULL,
  day TEXT NOT NULL,
  player_id BIGINT NOT NULL REFERENCES players (id),
  score BIGINT NOT NULL,
  run_id BIGINT NOT NULL,
  PRIMARY KEY (board, day, player_id)
);
CREATE INDEX board_best_order ON board_best (board, day, score DESC, run_id);

-- Request counts per minute, per address and per player, shared by every HTTP node.
CREATE TABLE rate_windows (
  bucket TEXT NOT NULL,
  window_start BIGINT NOT NULL,
  hits BIGINT NOT NULL,
  PRIMARY KEY (bucket, window_start)
);
