// Writes the art sheet as a PNG so the drawings can be looked at without running the game.
#include <cstdio>
#include <string>

#include "art/art.hpp"
#include "platform/sdl/sdl_png.hpp"

// With a prefix, the matching sprites are gathered and measured first, then blended onto a grey
// sheet of exactly that size; without one, ComposeArtSheet supplies the sheet. Both paths end in
// the same SavePng call. The exit status is 2 for bad arguments or a prefix that matches nothing,
// 1 when saving fails and 0 on success.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || std::string(argv[1]).rfind("-", 0) == 0) {
    std::fprintf(stderr, "usage: art_sheet_tool OUT.png [NAME_PREFIX]\n");
    return 2;
  }
  gelmo::RegisterArt();
  gelmo::Image sheet;
  if (argc == 3) {
    // Only the sprites whose name starts with the prefix, laid out side by side at full size.
    std::string prefix = argv[2];
    std::vector<const gelmo::SpriteInfo*> pick;
    // Starts at the left margin; sprites 10 and 20 wide give 8 + 18 + 28 = 54, drawn at x = 8 and
    // 26.
    int w = 8, h = 0;
    for (const std::string& n : gelmo::ArtSpriteNames()) {
      if (n.rfind(prefix, 0) != 0) continue;
      const gelmo::SpriteInfo* s = gelmo::Sprites::Get(gelmo::Sprites::Find(n));
      if (!s) continue;
      pick.push_back(s);
      w += s->image.width + 8;
      h = std::max(h, s->image.height);
    }
    if (pick.empty()) {
      std::fprintf(stderr, "art_sheet_tool: no sprite name starts with \"%s\"\n", prefix.c_str());
      return 2;
    }
    sheet = gelmo::Image(w, h + 16, gelmo::PackRGBA(128, 128, 134));
    int x = 8;
    for (const gelmo::SpriteInfo* s : pick) {
      bool flip = s->name.rfind("gelmo/", 0) == 0;
      for (int j = 0; j < s->image.height; ++j)
        for (int i = 0; i < s->image.width; ++i) {
          // When flipped, rows are read bottom up: row 0 of a 10-high sprite takes source row 9.
          uint32_t p = s->image.at(i, flip ? s->image.height - 1 - j : j);
          uint32_t& d = sheet.at(x + i, 8 + j);
          float a = float(p >> 24) / 255.0f;
          auto ch = [&](int sh) {
            // Fractions are cut off: 255 at alpha 128 over 128 gives 191.
            return uint8_t(float((p >> sh) & 255) * a + float((d >> sh) & 255) * (1 - a));
          };
          d = gelmo::PackRGBA(ch(0), ch(8), ch(16), 255);
        }
      x += s->image.width + 8;
    }
  } else {
    sheet = gelmo::ComposeArtSheet();
  }
  std::string error;
  if (!gelmo::SavePng(sheet, argv[1], &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s (%dx%d)\n", argv[1], sheet.width, sheet.height);
  return 0;
}
