/*
 * Parses JSON text and reads typed, range-checked values out of it, stopping at the first rule
 * broken. ParseDocument comes first: it builds the document and reports syntax errors and repeated
 * keys through its return value. After that a Node pairs one JSON value with its path, and
 * ObjectReader and ArrayReader check a container's shape in their constructors before handing out
 * child Nodes with longer paths. Failures in these throw a DataError holding the path and a
 * message. The readers keep pointers into the parsed document, so it must outlive them and stay
 * unchanged while they are in use.
 */
#include "data/scene_data_reader.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>
#include <utility>

namespace gelmo::scene_data_detail {

using nlohmann::json;

namespace {

constexpr std::size_t kQuoteLimit = 48;
constexpr std::size_t kReasonLimit = 200;

// Decides whether a key can stand bare in a dotted path. An empty key does not qualify, so it
// shows up as [""] instead of vanishing from the path.
bool IsPlainKey(std::string_view key) {
  if (key.empty()) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
std::string_view Shorten(std::string_view text, std::size_t limit, bool* cut) {
  *cut = text.size() > limit;
  if (!*cut) return text;
  // text[end] is the first byte dropped. While it is a UTF-8 continuation byte (10xxxxxx) the cut
  // would fall inside a character, so the end moves back to that character's lead byte: a two-byte
  // character at bytes 47 and 48 with limit 48 gives a cut at 47.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string RangeText(double min, double max) {
  // Appended piece by piece: "[" + string trips a false -Wrestrict in GCC 12.
  std::string text = "[";
  text += FormatNumber(min);
  text += ", ";
  text += FormatNumber(max);
  text += "]";
  return text;
}

// Words an allowed entry count: 17 and 17 give "17 entries", 0 and 4 give "0 to 4 entries", and
// the largest size_t as maximum means no upper limit, as in "at least 1 entry".
std::string CountText(std::size_t minCount, std::size_t maxCount) {
  auto entries = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); };
  if (minCount == maxCount) return entries(minCount);
  if (maxCount == std::numeric_limits<std::size_t>::max()) return "at least " + entries(minCount);
  return std::to_string(minCount) + " to " + entries(maxCount);
}

}  // namespace

// Always leaves by throwing. The callers rely on that: they go on to use the value right after a
// failed check, with no return in between.
void Fail(std::string path, std::string message) {
  throw DataError{std::move(path), std::move(message)};
}

// Whole values print without a fraction, so 3.0 shows as 3, while 2.06 that went through a float
// shows as 2.06 and not as 2.059999943.
std::string FormatNumber(double value) {
  char buffer[48];
  if (value == static_cast<double>(static_cast<long long>(value)) && value > -1e15 && value < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
  } else {
    // Seven digits: most values shown went through a float.
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
  }
  return buffer;
}

std::string Quote(std::string_view text) {
  bool cut = false;
  std::string_view shown = Shorten(text, kQuoteLimit, &cut);
  // Dumping as JSON escapes quotes and line breaks, which keeps the message on one line. The
  // replace handler matters because the default one throws on invalid UTF-8.
  std::string quoted = json(std::string(shown)).dump(-1, ' ', false, json::error_handler_t::replace);
  // The last character of the dump is the closing quote, so the dots go in before it and appear
  // inside the quotes.
  if (cut) quoted.insert(quoted.size() - 1, "...");
  return quoted;
}

// Containers are summarised by kind or size so that a large section is not dumped into the
// message; numbers, booleans and null are printed as they are.
std::string Describe(const json& value) {
  switch (value.type()) {
    case json::value_t::string: return Quote(value.get_ref<const std::string&>());
    case json::value_t::array:
      if (value.empty()) return "an empty array";
      return "an array of " + std::to_string(value.size()) + (value.size() == 1 ? " entry" : " entries");
    case json::value_t::object: return "an object";
    default: return value.dump();
  }
}

// Extends a path by one key: "camera" and "size" give camera.size, and at the root just the key.
// Other keys are quoted in brackets, so a key containing a dot cannot be mistaken for two levels.
std::string ChildPath(const std::string& parent, std::string_view key) {
  if (!IsPlainKey(key)) return parent + "[" + Quote(key) + "]";
  if (parent.empty()) return std::string(key);
  return parent + "." + std::string(key);
}

std::string IndexPath(const std::string& parent, std::size_t index) {
  return parent + "[" + std::to_string(index) + "]";
}

// --- Node -----------------------------------------------------------------------------------

void Node::Fail(std::string message) const {
  scene_data_detail::Fail(_path, std::move(message));
}

float Node::Float(double min, double max) const {
  if (!_value->is_number())
    Fail("expected a number in " + RangeText(min, max) + ", got " + Describe(*_value));
  double v = _value->get<double>();
  // Written as a negated "inside" test so that a NaN, which fails both comparisons, is rejected
  // too. Both bounds are allowed values.
  if (!(v >= min && v <= max))
    Fail("expected a number in " + RangeText(min, max) + ", got " + Describe(*_value));
  return static_cast<float>(v);
}

// Accepts integer literals only; 3.0 is stored as a floating-point number and is refused. The
// bounds must fit in an int, since the result is narrowed after the check.
int Node::Int(std::int64_t min, std::int64_t max) const {
  std::string expected =
      "expected an integer in " + RangeText(static_cast<double>(min), static_cast<double>(max));
  if (!_value->is_number_integer()) Fail(expected + ", got " + Describe(*_value));
  bool inRange = false;
  std::int64_t v = 0;
  // The parser stores non-negative integers as unsigned. One above the int64 maximum would turn
  // negative when cast and might then pass the range check, so it is left marked as out of range.
  if (_value->is_number_unsigned()) {
    auto u = _value->get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      v = static_cast<std::int64_t>(u);
      inRange = v >= min && v <= max;
    }
  } else {
    v = _value->get<std::int64_t>();
    inRange = v >= min && v <= max;
  }
  if (!inRange) Fail(expected + ", got " + Describe(*_value));
  return static_cast<int>(v);
}

bool Node::Bool() const {
  if (!_value->is_boolean()) Fail("expected true or false, got " + Describe(*_value));
  return _value->get<bool>();
}

std::string Node::String(std::size_t maxLength, bool allowEmpty) const {
  if (!_value->is_string()) Fail("expected a string, got " + Describe(*_value));
  const auto& s = _value->get_ref<const std::string&>();
  if (s.empty() && !allowEmpty) Fail("expected a non-empty string, got \"\"");
  // The limit counts bytes, not characters, so an accented letter in UTF-8 uses up two or more.
  if (s.size() > maxLength) {
    Fail("expected a string of at most " + std::to_string(maxLength) + " bytes, got one of " +
         std::to_string(s.size()));
  }
  return s;
}

Vector2 Node::Vec2(double min, double max) const {
  if (!_value->is_array() || _value->size() != 2) {
    Fail("expected an array of 2 numbers in " + RangeText(min, max) + ", got " + Describe(*_value));
  }
  // Each component is read through its own Node, so a bad second number is reported at path[1] and
  // not at the whole array.
  return {Node((*_value)[0], IndexPath(_path, 0)).Float(min, max),
          Node((*_value)[1], IndexPath(_path, 1)).Float(min, max)};
}

Vector3 Node::Vec3(double min, double max) const {
  if (!_value->is_array() || _value->size() != 3) {
    Fail("expected an array of 3 numbers in " + RangeText(min, max) + ", got " + Describe(*_value));
  }
  return {Node((*_value)[0], IndexPath(_path, 0)).Float(min, max),
          Node((*_value)[1], IndexPath(_path, 1)).Float(min, max),
          Node((*_value)[2], IndexPath(_path, 2)).Float(min, max)};
}

ObjectReader Node::Object(std::initializer_list<std::string_view> required,
                          std::initializer_list<std::string_view> optional) const {
  return ObjectReader(*this, required, optional);
}

ArrayReader Node::Array(std::size_t minCount, std::size_t maxCount) const {
  return ArrayReader(*this, minCount, maxCount);
}

// --- ObjectReader ---------------------------------------------------------------------------

ObjectReader::ObjectReader(const Node& node, std::initializer_list<std::string_view> required,
                           std::initializer_list<std::string_view> optional)
    : _value(&node.Value()), _path(node.Path()) {
  if (!_value->is_object()) node.Fail("expected an object, got " + Describe(*_value));
  for (auto k : required) _known.emplace_back(k);
  for (auto k : optional) _known.emplace_back(k);
  // Unknown keys are looked for before missing ones, so a misspelt required key is reported under
  // the name found in the file, together with the list of accepted names.
  for (const auto& item : _value->items()) {
    if (std::find(_known.begin(), _known.end(), item.key()) != _known.end()) continue;
    std::string list;
    for (const auto& k : _known) list += (list.empty() ? "" : ", ") + k;
    scene_data_detail::Fail(ChildPath(_path, item.key()), "unknown key; expected one of " + list);
  }
  for (auto k : required) {
    if (!_value->contains(k)) Fail("missing key " + Quote(k));
  }
}

bool ObjectReader::Has(std::string_view key) const {
  return _value->contains(key);
}

Node ObjectReader::Get(std::string_view key) const {
  // Catches a mismatch between the loading code and the key lists it passed to the constructor,
  // whatever the file contains. An optional key needs a Has check first, because reading it when
  // absent fails as missing.
  if (std::find(_known.begin(), _known.end(), key) == _known.end()) {
    Fail("internal error: the loader reads undeclared key " + Quote(key));
  }
  auto it = _value->find(key);
  if (it == _value->end()) Fail("missing key " + Quote(key));
  return Node(*it, ChildPath(_path, key));
}

ArrayReader ObjectReader::Array(std::string_view key, std::size_t minCount, std::size_t maxCount) const {
  return ArrayReader(Get(key), minCount, maxCount);
}

void ObjectReader::Fail(std::string message) const {
  scene_data_detail::Fail(_path, std::move(message));
}

// --- ArrayReader ----------------------------------------------------------------------------

ArrayReader::ArrayReader(const Node& node, std::size_t minCount, std::size_t maxCount)
    : _value(&node.Value()), _path(node.Path()) {
  if (!_value->is_array())
    node.Fail("expected an array of " + CountText(minCount, maxCount) + ", got " + Describe(*_value));
  if (_value->size() < minCount || _value->size() > maxCount) {
    node.Fail("expected an array of " + CountText(minCount, maxCount) + ", got " +
              std::to_string(_value->size()) + (_value->size() == 1 ? " entry" : " entries"));
  }
}

// The index must be below the number of entries; the constructor checks the count, not later
// indices.
Node ArrayReader::At(std::size_t index) const {
  return Node((*_value)[index], IndexPath(_path, index));
}

// --- parsing ----------------------------------------------------------------------------------

namespace {

// Follows the parser through the document so that a repeated key can be reported with its
// path; nlohmann::json would otherwise keep the last value silently.
class DuplicateKeyWatch {
 public:
  bool OnEvent(json::parse_event_t event, const json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        // The new container is itself an element of the enclosing array, so it is counted there
        // before its own frame goes on the stack.
        CountElement();
        _frames.push_back({event == json::parse_event_t::object_start, {}, {}, 0, false});
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!_frames.empty()) _frames.pop_back();
        break;
      case json::parse_event_t::key: {
        if (_frames.empty() || !_frames.back().isObject || !parsed.is_string()) break;
        Frame& top = _frames.back();
        std::string key = parsed.get<std::string>();
        // insert copies the key, leaving it usable for the message and for top.key below. The
        // first duplicate is kept; later ones do not overwrite it.
        if (!top.keys.insert(key).second && !_found) {
          _found = true;
          _error = {PathOfTop(), "duplicate key " + Quote(key)};
        }
        top.key = std::move(key);
        break;
      }
      case json::parse_event_t::value: CountElement(); break;
    }
    // Returning false would make the parser drop the element from the document.
    return true;
  }

  bool Found() const { return _found; }
  const DataError& Error() const { return _error; }

 private:
  // One open object or array. An object uses keys and the latest key; an array uses index, the
  // position of its current element, and started.
  struct Frame {
    bool isObject;
    std::set<std::string> keys;
    std::string key;
    std::size_t index;
    bool started;
  };

  void CountElement() {
    if (_frames.empty() || _frames.back().isObject) return;
    Frame& top = _frames.back();
    // The first element must stay at index 0, so the index moves on only once an element has been
    // seen.
    if (top.started) ++top.index;
    top.started = true;
  }

  // Leaves out the top frame, since a container's place is recorded in its parents. In
  // {"a":[1,{"b":1,"b":2}]} the root holds key a and the array index 1, which gives a[1] for the
  // object with the repeated b.
  std::string PathOfTop() const {
    std::string path;
    for (std::size_t i = 0; i + 1 < _frames.size(); ++i) {
      const Frame& f = _frames[i];
      path = f.isObject ? ChildPath(path, f.key) : IndexPath(path, f.index);
    }
    return path;
  }

  std::vector<Frame> _frames;
  bool _found = false;
  DataError _error;
};

}  // namespace

// Returns false and fills `error` on failure. A syntax error wins over a duplicate key seen
// earlier, because the watch is consulted only after a complete parse; in the duplicate case
// `document` has already been assigned.
bool ParseDocument(std::string_view text, json* document, DataError* error) {
  DuplicateKeyWatch watch;
  try {
    *document = json::parse(text.begin(), text.end(), [&watch](int, json::parse_event_t event, json& parsed) {
      return watch.OnEvent(event, parsed);
    });
  } catch (const json::parse_error& e) {
    // The parser's byte position counts from 1 and can lie past the end of the text, so it is
    // shifted to a zero-based offset and capped at the size.
    std::size_t pos = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
    std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + pos, '\n'));
    std::size_t lineStart = text.rfind('\n', pos == 0 ? 0 : pos - 1);
    std::size_t column = (lineStart == std::string_view::npos || pos == 0) ? pos + 1 : pos - lineStart;
    std::string reason = e.what();
    // Drops the library's own prefix up to the colon after its column, as the position is already
    // given in the path part of the error. If the wording does not match, the full text is kept.
    auto at = reason.find("column ");
    if (at != std::string::npos) {
      auto colon = reason.find(": ", at);
      if (colon != std::string::npos) reason = reason.substr(colon + 2);
    }
    // The parser echoes what it last read, which may be any bytes of the file.
    for (char& c : reason) {
      auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u >= 0x7F) c = '?';
    }
    bool cut = false;
    std::string shown(Shorten(reason, kReasonLimit, &cut));
    if (cut) shown += "...";
    *error = {"line " + std::to_string(line) + ", column " + std::to_string(column),
              "malformed JSON: " + shown};
    return false;
  }
  if (watch.Found()) {
    *error = watch.Error();
    return false;
  }
  return true;
}

}  // namespace gelmo::scene_data_detail
