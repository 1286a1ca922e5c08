/*
 * Turns a Replay into bytes and back, and its input events into a stream of small records.
 * WriteReplay and ReadReplay share one fixed field order, from the mark to the checksum.
 * ReplayRecordWriter::Append and ReplayRecords::Next are the same kind of pair for the input: both
 * carry the last frame, finger and position, because records are stored relative to them, so the
 * two states must change by the same rules. Out and In hold the number encodings beneath both
 * pairs. In remembers a failure, so several fields can be read before one test of it.
 */
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/input.hpp"
#include "replay/replay.hpp"

namespace gelmo {
namespace {

constexpr char kMagic[8] = {'G', 'E', 'L', 'M', 'O', 'R', 'E', 'P'};
// The writer cuts to these three limits and the reader refuses anything beyond them, so both sides
// must go on using the same constants.
constexpr size_t kMaxText = 64;
constexpr size_t kMaxSavedValues = 256;
constexpr size_t kMaxFingers = 8;
constexpr uint8_t kRecordKinds = 15;
// Shares the number space of the record kinds but exists only in the bytes: Next turns it back
// into Move and fills in the finger it remembers.
constexpr uint8_t kMoveSameFinger = 13;

// Each byte is mixed in before the multiplication, so the order of bytes counts. The start value
// and the factor are part of the format: change either and the checksums of replays already on
// disk stop matching. Passing an earlier result as h continues that hash over more bytes.
uint64_t Fnv(const uint8_t* p, size_t n, uint64_t h = 1469598103934665603ull) {
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. For -3, the shift gives -6 and the xor with all ones gives 5; UnZigZag
// takes 5 to 2 xor -1, which is -3 again.
uint64_t ZigZag(int64_t v) {
  return (uint64_t(v) << 1) ^ uint64_t(v >> 63);
}

// A screen coordinate on the grid of quarter pixels (and not -0), as a whole number of them.
bool OnGrid(float f, int64_t& quarters) {
  // 10.25 gives 41 quarters, while 10.1 gives about 40.4 and is refused. Below 2^24 a float holds
  // whole numbers exactly, so the way back loses nothing. -0 is refused because the integer 0
  // would bring it back as +0.
  const float q = f * 4.0f;
  if (!std::isfinite(q) || q != std::floor(q) || std::fabs(q) >= float(1 << 24) ||
      (q == 0 && std::signbit(f)))
    return false;
  quarters = int64_t(q);
  return true;
}
int64_t UnZigZag(uint64_t v) {
  return int64_t(v >> 1) ^ -int64_t(v & 1);
}

// --- writing ------------------------------------------------------------------------------

struct Out {
  std::vector<uint8_t>& b;
  void Byte(uint8_t v) { b.push_back(v); }
  // Seven bits a byte, lowest first, with the top bit set while more follow. 300 is written as
  // 0xAC 0x02: its low seven bits are 0x2C, plus the 0x80 mark, and 2 is left over.
  void Var(uint64_t v) {
    while (v >= 0x80) {
      b.push_back(uint8_t(v) | 0x80);
      v >>= 7;
    }
    b.push_back(uint8_t(v));
  }
  void Fixed(uint64_t v, int bytes) {
    // Shifting instead of copying memory puts the low byte first whatever the byte order of the
    // machine.
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
  }
  void F32(float f) { Fixed(std::bit_cast<uint32_t>(f), 4); }
  void F64(double d) { Fixed(std::bit_cast<uint64_t>(d), 8); }
  void Text(std::string_view s) {
    s = s.substr(0, kMaxText);
    Var(s.size());
    b.insert(b.end(), s.begin(), s.end());
  }
  // A screen coordinate as its move from `prev`: in whole pixels when both are whole (low bits
  // 00), in quarter pixels when both are on that grid (10), else its bits (the value 1, then f32).
  void Coord(float f, float prev) {
    int64_t q = 0, p = 0;
    if (OnGrid(f, q) && OnGrid(prev, p)) {
      // From 100 to 103 the move is 3 pixels, zigzag 6, written as 24. From 100 to 103.5 it is 414
      // - 400 = 14 quarters, zigzag 28, written as 28 * 4 + 2 = 114. Either fits one byte, where
      // the raw form takes five.
      if (q % 4 == 0 && p % 4 == 0) Var(ZigZag((q - p) / 4) << 2);
      else Var((ZigZag(q - p) << 2) | 2);
    } else {
      Var(1);
      F32(f);
    }
  }
};

// --- reading ------------------------------------------------------------------------------

struct In {
  std::span<const uint8_t> b;
  size_t at = 0;
  bool failed = false;
  bool Take(size_t n) {
    // Subtracting from the size, not adding n to the position, keeps a huge n from wrapping
    // around. It relies on `at` never passing the end. Once failed is set, later reads fail too
    // and return zero or empty values.
    if (failed || b.size() - at < n) {
      failed = true;
      return false;
    }
    return true;
  }
  uint8_t Byte() {
    if (!Take(1)) return 0;
    return b[at++];
  }
  uint64_t Var() {
    uint64_t v = 0;
    // Shifts run from 0 to 63, so ten bytes is the longest number accepted; if the tenth still
    // says more follow, the read fails.
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t c = Byte();
      if (failed) return 0;
      v |= uint64_t(c & 0x7f) << shift;
      if (!(c & 0x80)) return v;
    }
    failed = true;
    return 0;
  }
  uint64_t Fixed(int bytes) {
    if (!Take(size_t(bytes))) return 0;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(b[at++]) << (8 * i);
    return v;
  }
  float F32() { return std::bit_cast<float>(uint32_t(Fixed(4))); }
  double F64() { return std::bit_cast<double>(Fixed(8)); }
  // The view points into the bytes being read and copies nothing, so it is valid only as long as
  // they are.
  std::string_view TextView(size_t max = kMaxText) {
    uint64_t n = Var();
    if (n > max) {
      failed = true;
      return {};
    }
    if (!Take(size_t(n))) return {};
    std::string_view s(reinterpret_cast<const char*>(b.data() + at), size_t(n));
    at += size_t(n);
    return s;
  }
  float Coord(float prev) {
    uint64_t v = Var();
    if (v == 1) return F32();
    int64_t p = 0;
    const uint64_t tag = v & 3;
    // INT64_MAX marks a value that cannot be used: a tag with its low bit set other than the plain
    // 1, a previous coordinate off the grid, or a move too large. The bound on the move comes
    // before the multiplication by 4, which therefore cannot overflow. With 100 before it, 114 has
    // tag 2 and move 14, so 400 + 14 = 414 quarters, or 103.5.
    const int64_t q = (tag & 1) || !OnGrid(prev, p) || (v >> 2) > (uint64_t(1) << 30)
                          ? INT64_MAX
                          : p + UnZigZag(v >> 2) * (tag == 0 ? 4 : 1);
    // The same open range as in OnGrid, so a decoded coordinate can itself serve as the base of
    // the next move.
    if (q == INT64_MAX || q <= -(int64_t(1) << 24) || q >= (int64_t(1) << 24)) {
      failed = true;
      return 0;
    }
    return float(q) / 4.0f;
  }
};

bool PrintableText(std::string_view s) {
  // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative. Empty
  // text passes, so a caller that needs some text has to test for that itself.
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return false;
  return true;
}

}  // namespace

const char* ReplayModeName(ReplayMode mode) {
  switch (mode) {
    case ReplayMode::Default: return "default";
    case ReplayMode::Random: return "random";
    case ReplayMode::Daily: return "daily";
  }
  return "default";
}

uint64_t SceneDataHash(std::span<const uint8_t> bytes) {
  return Fnv(bytes.data(), bytes.size());
}
uint64_t SceneDataHash(std::string_view bytes) {
  return Fnv(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// --- records ---------------------------------------------------------------------------------
//
// One record: a byte with the kind in its low four bits and the frames since the previous
// record in its high four (15: a varint of the frames follows), then the kind's fields.

void ReplayRecordWriter::Append(const ReplayRecord& r) {
  Out o{*_out};
  // A record dated before the previous one is stored with gap 0, that is, at the previous record's
  // frame, because gaps cannot be negative.
  const uint32_t gap = r.frame >= _frame ? r.frame - _frame : 0;
  _frame += gap;
  const bool sameFinger = r.kind == ReplayRecordKind::Move && _hasFinger && r.finger == _finger;
  // A move of the remembered finger two frames on has the head 13 + 2 * 16 = 0x2D. With a gap of
  // 20 the high bits hold 15 and the varint carries the whole 20, not the remainder.
  o.Byte(uint8_t((sameFinger ? kMoveSameFinger : uint8_t(r.kind)) | (std::min<uint32_t>(gap, 15) << 4)));
  if (gap >= 15) o.Var(gap);
  switch (r.kind) {
    case ReplayRecordKind::Down:
    case ReplayRecordKind::Move:
    case ReplayRecordKind::Up:
      if (!sameFinger) o.Var(ZigZag(r.finger));
      o.Coord(r.pos.x, _pos.x);
      o.Coord(r.pos.y, _pos.y);
      _pos = r.pos;
      _finger = r.finger;
      _hasFinger = true;
      break;
    case ReplayRecordKind::Cancel:
      // A cancel has no position, so _pos stays as it was and the next coordinate is still
      // measured from the last Down, Move or Up. Next has to leave it alone in the same way.
      o.Var(ZigZag(r.finger));
      _finger = r.finger;
      _hasFinger = true;
      break;
    case ReplayRecordKind::Key:
    case ReplayRecordKind::KeyRelease:
    case ReplayRecordKind::AppEvent:
    case ReplayRecordKind::AdState:
    case ReplayRecordKind::AdShow: o.Byte(r.a); break;
    case ReplayRecordKind::Either:
      o.Byte(r.a);
      o.Byte(r.b);
      break;
    case ReplayRecordKind::ResetInput: break;
    case ReplayRecordKind::AdEvent:
      o.Byte(r.a);
      o.Byte(r.b);
      if (r.a == 4) {  // finished: the reward
        o.F64(r.value);
        o.Text(r.name);
      }
      break;
    case ReplayRecordKind::ScreenSize:
      o.Var(uint64_t(std::max(0, r.width)));
      o.Var(uint64_t(std::max(0, r.height)));
      break;
    case ReplayRecordKind::FrameTime: {
      const double units = std::round(r.value / kReplayDeltaQuantum);
      // The short form is used only if multiplying back gives exactly the same double, so playback
      // sees the recorded time bit for bit. Units are shifted left by one, which makes them even
      // (3 units become 6) and leaves the odd value 1 free to announce a raw double.
      if (units >= 0 && units < 1e9 && units * kReplayDeltaQuantum == r.value) {
        o.Var(uint64_t(units) << 1);
      } else {
        o.Var(1);
        o.F64(r.value);
      }
      break;
    }
  }
}

// Reads the head through a temporary In and leaves _at alone, so it can be called repeatedly
// before Next. The largest uint32_t stands for the end of the input, an earlier error and an
// unreadable head alike; only Next records what was wrong.
uint32_t ReplayRecords::PeekFrame() const {
  if (_at >= _bytes.size() || !_error.empty()) return std::numeric_limits<uint32_t>::max();
  In in{_bytes, _at};
  uint8_t head = in.Byte();
  uint64_t gap = head >> 4;
  if (gap == 15) gap = in.Var();
  if (in.failed || gap > kMaxReplayFrames) return std::numeric_limits<uint32_t>::max();
  return _frame + uint32_t(gap);
}

// False means either the end or damage, and only error() tells them apart. Once an error is set,
// every later call returns false. Position, frame, finger and coordinates move on only after the
// whole record has been accepted.
bool ReplayRecords::Next(ReplayRecord& r) {
  if (_at >= _bytes.size() || !_error.empty()) return false;
  In in{_bytes, _at};
  const size_t start = _at;
  auto fail = [&](const char* what) {
    _error =
        std::string("damaged input record at byte ") + std::to_string(start) + " of the input (" + what + ")";
    return false;
  };
  const uint8_t head = in.Byte();
  const uint8_t kind = head & 0x0f;
  uint64_t gap = head >> 4;
  if (gap == 15) {
    gap = in.Var();
    // Append uses the long form from 15 up, so a smaller number here cannot have come from it.
    if (!in.failed && gap < 15) return fail("a short gap written long");
  }
  if (kind >= kRecordKinds) return fail("unknown kind");
  if (gap > kMaxReplayFrames || uint64_t(_frame) + gap > kMaxReplayFrames) return fail("frame out of range");
  if (kind == kMoveSameFinger && !_hasFinger) return fail("a move of no finger");
  r = ReplayRecord{};
  r.kind = kind == kMoveSameFinger ? ReplayRecordKind::Move : ReplayRecordKind(kind);
  r.frame = _frame + uint32_t(gap);
  switch (r.kind) {
    case ReplayRecordKind::Down:
    case ReplayRecordKind::Move:
    case ReplayRecordKind::Up:
      r.finger = kind == kMoveSameFinger ? _finger : UnZigZag(in.Var());
      r.pos.x = in.Coord(_pos.x);
      r.pos.y = in.Coord(_pos.y);
      // The checks in this switch ask in.failed first, because a read past the end returns zeros.
      // Without that, a record that stops early could be reported as a bad value instead of as cut
      // short.
      if (!in.failed && (!std::isfinite(r.pos.x) || !std::isfinite(r.pos.y)))
        return fail("a position that is no number");
      break;
    case ReplayRecordKind::Cancel: r.finger = UnZigZag(in.Var()); break;
    case ReplayRecordKind::Key:
    case ReplayRecordKind::KeyRelease:
      r.a = in.Byte();
      if (!in.failed && r.a >= uint8_t(Key::Count)) return fail("unknown key");
      break;
    case ReplayRecordKind::Either:
      r.a = in.Byte();
      r.b = in.Byte();
      // Key::Count itself is accepted here, unlike for Key and KeyRelease above.
      if (!in.failed && (r.a > uint8_t(Key::Count) || r.b > uint8_t(Key::Count))) return fail("unknown key");
      break;
    case ReplayRecordKind::ResetInput: break;
    case ReplayRecordKind::AppEvent:
      r.a = in.Byte();
      if (!in.failed && r.a > 4) return fail("unknown app event");  // Quit is never kept
      break;
    case ReplayRecordKind::AdState:
    case ReplayRecordKind::AdShow:
      r.a = in.Byte();
      if (!in.failed && r.a > 3) return fail("unknown ad state");
      break;
    case ReplayRecordKind::AdEvent:
      r.a = in.Byte();
      r.b = in.Byte();
      if (!in.failed && (r.a >= kReplayAdEventCount || r.b > 1)) return fail("unknown ad event");
      if (r.a == 4) {
        r.value = in.F64();
        r.name = in.TextView();
        if (!in.failed && !PrintableText(r.name)) return fail("a reward name that is not plain text");
      }
      break;
    case ReplayRecordKind::ScreenSize: {
      const uint64_t w = in.Var(), h = in.Var();
      if (!in.failed && (w < 1 || h < 1 || w > 16384 || h > 16384)) return fail("a screen size out of range");
      r.width = int(w);
      r.height = int(h);
      break;
    }
    case ReplayRecordKind::FrameTime: {
      uint64_t v = in.Var();
      if (v == 1) r.value = in.F64();
      else if (v & 1) return fail("a frame time marked neither way");
      else r.value = double(v >> 1) * kReplayDeltaQuantum;
      // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
      if (!in.failed && !(r.value >= 0 && r.value < 3600)) return fail("a frame time out of range");
      break;
    }
  }
  if (in.failed) return fail("cut short");
  _at = in.at;
  _frame = r.frame;
  if (r.kind == ReplayRecordKind::Down || r.kind == ReplayRecordKind::Move || r.kind == ReplayRecordKind::Up)
    _pos = r.pos;
  // Must match the cases in which Append sets its finger: Down, Move, Up and Cancel. The
  // comparison therefore depends on the order of the enum.
  if (r.kind <= ReplayRecordKind::Cancel) {
    _finger = r.finger;
    _hasFinger = true;
  }
  return true;
}

// --- the file -----------------------------------------------------------------------------------

std::vector<uint8_t> WriteReplay(const Replay& r) {
  std::vector<uint8_t> bytes;
  bytes.reserve(256 + r.input.size() + r.start.save.size() * 24);
  Out o{bytes};
  for (char c : kMagic) o.Byte(uint8_t(c));
  o.Var(kReplayFormat);
  o.Text(r.gameVersion);
  o.Fixed(r.sceneDataHash, 8);
  o.Byte(uint8_t(r.mode));
  o.Text(r.dailyDate);
  o.Fixed(r.seed, 8);
  const ReplayStart& s = r.start;
  o.Var(uint64_t(std::max(0, s.screenWidth)));
  o.Var(uint64_t(std::max(0, s.screenHeight)));
  o.F64(s.realTime);
  o.F64(s.gameTime);
  o.F32(s.timeScale);
  o.Var(s.frameNumber);
  o.F64(s.stepAccumulator);
  o.Byte(uint8_t((s.noDeath ? 1 : 0) | (s.inputCovered ? 2 : 0) | (s.adLoaded ? 4 : 0)));
  // The count written is the number of entries that follow, after the cut, not the size of the
  // list.
  const size_t saved = std::min(s.save.size(), kMaxSavedValues);
  o.Var(saved);
  for (size_t i = 0; i < saved; ++i) {
    const ReplaySavedValue& v = s.save[i];
    o.Text(v.key);
    o.Byte(v.isFloat ? 1 : 0);
    if (v.isFloat) o.F32(v.floatValue);
    else o.Var(ZigZag(v.intValue));
  }
  const size_t fingers = std::min(s.fingers.size(), kMaxFingers);
  o.Var(fingers);
  for (size_t i = 0; i < fingers; ++i) {
    const ReplayFinger& f = s.fingers[i];
    o.Var(ZigZag(f.id));
    o.F32(f.pos.x);
    o.F32(f.pos.y);
    o.F32(f.lastFramePos.x);
    o.F32(f.lastFramePos.y);
    o.Byte(uint8_t((f.down ? 1 : 0) | (f.reportedBegan ? 2 : 0) | (f.ended ? 4 : 0) | (f.canceled ? 8 : 0)));
  }
  o.Var(r.input.size());
  bytes.insert(bytes.end(), r.input.begin(), r.input.end());
  o.Var(r.frames);
  o.Var(ZigZag(r.score));
  o.Var(ZigZag(r.coins));
  o.Byte(uint8_t(r.ending));
  o.Fixed(r.digest, 8);
  // The hash is computed before Fixed appends anything, so it covers every byte from the mark
  // through the digest and not itself.
  o.Fixed(Fnv(bytes.data(), bytes.size()), 8);
  return bytes;
}

ReplayRead ReadReplay(std::span<const uint8_t> bytes) {
  ReplayRead result;
  // Returns a copy of the result holding only the error. The replay is moved into it at the very
  // end, so a failed read never hands out a partly filled one.
  auto fail = [&](std::string line) {
    result.error = std::move(line);
    return result;
  };
  if (bytes.size() > kMaxReplayBytes)
    return fail("not a replay: " + std::to_string(bytes.size()) + " bytes, more than any replay holds");
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("not a replay: it does not start with the replay mark");
  In in{bytes, sizeof kMagic};
  const uint64_t format = in.Var();
  if (in.failed) return fail("damaged replay: cut short after its mark");
  // Tested before any other field is read, since the layout after this number depends on it.
  if (format != kReplayFormat)
    return fail("a replay of format " + std::to_string(format) + "; this game reads format " +
                std::to_string(kReplayFormat));
  auto truncated = [&] {
    return fail("damaged replay: cut short at byte " + std::to_string(in.at) + " of " +
                std::to_string(bytes.size()));
  };

  Replay r;
  std::string_view version = in.TextView();
  if (in.failed) return truncated();
  if (!PrintableText(version)) return fail("damaged replay: the game version is not plain text");
  r.gameVersion = version;
  r.sceneDataHash = in.Fixed(8);
  const uint8_t mode = in.Byte();
  if (in.failed) return truncated();
  if (mode > 2) return fail("damaged replay: unknown mode " + std::to_string(mode));
  r.mode = ReplayMode(mode);
  std::string_view date = in.TextView(10);
  if (in.failed) return truncated();
  if (!PrintableText(date)) return fail("damaged replay: the daily date is not plain text");
  r.dailyDate = date;
  r.seed = in.Fixed(8);
  ReplayStart& s = r.start;
  const uint64_t w = in.Var(), h = in.Var();
  if (in.failed) return truncated();
  if (w < 1 || h < 1 || w > 16384 || h > 16384)
    return fail("damaged replay: a screen of " + std::to_string(w) + "x" + std::to_string(h));
  s.screenWidth = int(w);
  s.screenHeight = int(h);
  s.realTime = in.F64();
  s.gameTime = in.F64();
  s.timeScale = in.F32();
  s.frameNumber = in.Var();
  s.stepAccumulator = in.F64();
  const uint8_t flags = in.Byte();
  if (in.failed) return truncated();
  // A NaN answers false to both < 0 and > 1 and would slip through the range tests alone, hence
  // isfinite for each clock.
  if (!std::isfinite(s.realTime) || !std::isfinite(s.gameTime) || !std::isfinite(s.timeScale) ||
      !std::isfinite(s.stepAccumulator) || s.realTime < 0 || s.gameTime < 0 || s.timeScale < 0 ||
      s.timeScale > 100 || s.stepAccumulator < 0 || s.stepAccumulator > 1)
    return fail("damaged replay: clocks out of range");
  if (flags > 7) return fail("damaged replay: unknown start flags");
  s.noDeath = flags & 1;
  s.inputCovered = flags & 2;
  s.adLoaded = flags & 4;
  const uint64_t saved = in.Var();
  if (in.failed) return truncated();
  if (saved > kMaxSavedValues) return fail("damaged replay: " + std::to_string(saved) + " saved values");
  s.save.reserve(size_t(saved));
  for (uint64_t i = 0; i < saved; ++i) {
    ReplaySavedValue v;
    std::string_view key = in.TextView();
    const uint8_t type = in.Byte();
    // Tested before the key and type are judged: a cut file yields an empty key, which would
    // otherwise be reported as not plain text.
    if (in.failed) return truncated();
    if (key.empty() || !PrintableText(key)) return fail("damaged replay: a saved key that is not plain text");
    if (type > 1) return fail("damaged replay: a saved value of unknown type");
    v.key = key;
    v.isFloat = type == 1;
    if (v.isFloat) {
      v.floatValue = in.F32();
    } else {
      const int64_t n = UnZigZag(in.Var());
      if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return fail("damaged replay: a saved number out of range");
      v.intValue = int32_t(n);
    }
    if (in.failed) return truncated();
    s.save.push_back(std::move(v));
  }
  const uint64_t fingers = in.Var();
  if (in.failed) return truncated();
  if (fingers > kMaxFingers) return fail("damaged replay: " + std::to_string(fingers) + " fingers down");
  for (uint64_t i = 0; i < fingers; ++i) {
    ReplayFinger f;
    f.id = UnZigZag(in.Var());
    // Braces evaluate their elements from left to right, so x is read before y. Function call
    // arguments would not promise that order.
    f.pos = {in.F32(), in.F32()};
    f.lastFramePos = {in.F32(), in.F32()};
    const uint8_t ff = in.Byte();
    if (in.failed) return truncated();
    if (ff > 15 || !std::isfinite(f.pos.x) || !std::isfinite(f.pos.y) || !std::isfinite(f.lastFramePos.x) ||
        !std::isfinite(f.lastFramePos.y))
      return fail("damaged replay: a finger out of range");
    f.down = ff & 1;
    f.reportedBegan = ff & 2;
    f.ended = ff & 4;
    f.canceled = ff & 8;
    s.fingers.push_back(f);
  }
  const uint64_t inputBytes = in.Var();
  if (in.failed) return truncated();
  // The cap keeps a huge length from being shortened by the cast where size_t has 32 bits. It is
  // one more than the largest file accepted, so a capped length always fails in Take; past this
  // line inputBytes fits in what is left.
  if (!in.Take(size_t(std::min<uint64_t>(inputBytes, kMaxReplayBytes + 1)))) return truncated();
  r.input.assign(bytes.begin() + std::ptrdiff_t(in.at),
                 bytes.begin() + std::ptrdiff_t(in.at + size_t(inputBytes)));
  in.at += size_t(inputBytes);
  const uint64_t frames = in.Var();
  const int64_t score = UnZigZag(in.Var());
  const int64_t coins = UnZigZag(in.Var());
  const uint8_t ending = in.Byte();
  const uint64_t digest = in.Fixed(8);
  // Marks the end of the hashed part, before the checksum itself is read.
  const size_t bodyEnd = in.at;
  const uint64_t sum = in.Fixed(8);
  if (in.failed) return truncated();
  if (in.at != bytes.size())
    return fail("damaged replay: " + std::to_string(bytes.size() - in.at) + " bytes after its end");
  if (sum != Fnv(bytes.data(), bodyEnd)) return fail("damaged replay: its checksum does not match its bytes");
  if (frames > kMaxReplayFrames) return fail("damaged replay: " + std::to_string(frames) + " frames");
  if (score < std::numeric_limits<int32_t>::min() || score > std::numeric_limits<int32_t>::max() ||
      coins < std::numeric_limits<int32_t>::min() || coins > std::numeric_limits<int32_t>::max())
    return fail("damaged replay: a score out of range");
  if (ending > 1) return fail("damaged replay: an unknown ending");
  r.frames = uint32_t(frames);
  r.score = int32_t(score);
  r.coins = int32_t(coins);
  r.ending = ReplayEnding(ending);
  r.digest = digest;
  // Every record is read once here, so that playing the input never meets a damaged one.
  ReplayRecords records(r.input);
  ReplayRecord record;
  // Frames count from 0, so a run of 100 frames may have input for frames 0 to 99, and a run of 0
  // frames for none. The loop also ends on damage, which is why the error is looked at after it.
  while (records.Next(record)) {
    if (record.frame >= r.frames)
      return fail("damaged replay: input for frame " + std::to_string(record.frame) + " of a run of " +
                  std::to_string(r.frames) + " frames");
  }
  if (!records.error().empty()) return fail("damaged replay: " + records.error());
  result.replay = std::move(r);
  return result;
}

}  // namespace gelmo
