// The audio back end the SDL front end plays through, chosen when the game is configured:
// SDL2_mixer (`SdlAudio`, the default) or the game's own mixer on SDL's audio device
// (`SdlCoreAudio`, GELMO_SDL_MIXER=OFF, for platforms without SDL2_mixer). Both offer the same
// calls.
#pragma once

#if GELMO_SDL_MIXER
#include "platform/sdl/sdl_audio.hpp"
#else
#include "platform/sdl/sdl_core_audio.hpp"
#endif

namespace gelmo {

#if GELMO_SDL_MIXER
using SdlAudioOut = SdlAudio;
#else
using SdlAudioOut = SdlCoreAudio;
#endif

}  // namespace gelmo
