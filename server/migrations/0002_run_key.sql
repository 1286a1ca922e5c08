-- What makes a run that run (its game version, scene data, mode, day, seed and input, not the
-- claims): a replay counts once, for the player whose copy was accepted first. Runs stored
-- before this have none and are never matched.
ALTER TABLE runs ADD COLUMN run_key TEXT;
CREATE UNIQUE INDEX runs_key_counted ON runs (run_key) WHERE state = 'accepted';
