#pragma once
// SDL, SDL_ttf, SDL_image and SDL_mixer, opened when the game first needs them rather than by the loader at
// start: together they bring in about ninety libraries (X11, Wayland, PulseAudio, ALSA, codecs, fonts) that a
// headless run never uses, and binding them was most of its time to the first frame.
//
// Include this instead of the SDL headers. The SDL names used in the front end stay as they are; each one
// reads a pointer that holds, until its library is loaded, a stand-in that loads it on the first call.
// GameWindow, OffscreenCanvas and the SDL audio backend load what they need up front, so a missing library is
// a clear error there and not in the middle of a frame.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <string>

namespace desktop::sdl {

enum class Library { Core, Ttf, Image, Mixer };

// Opens `library` (and SDL itself before any companion) and binds every function of the list; false, with
// the reason in `error`, when it is missing or lacks a function. A loaded library stays for the whole run.
bool Load(Library library, std::string& error);
bool IsLoaded(Library library);

// What drawing needs: SDL, the fonts and PNG writing.
bool LoadVideo(std::string& error);

namespace detail {

[[noreturn]] void FirstCallFailed(const std::string& error);

template <auto& Slot, Library L, typename F> struct FirstCall;

// Stands in for a function until its library is loaded: loads it, then calls the real function.
template <auto& Slot, Library L, typename R, typename... A> struct FirstCall<Slot, L, R (*)(A...)> {
    static R Call(A... args) {
        std::string error;
        if (!Load(L, error))
            FirstCallFailed(error);
        return Slot(args...);
    }
};

} // namespace detail

#define CD_SDL_FUNCTION(library, name)                                                                       \
    inline decltype(&::name) name##_ = &detail::FirstCall<name##_, Library::library, decltype(&::name)>::Call;
#include "desktop/SdlFunctions.inc"
#undef CD_SDL_FUNCTION

} // namespace desktop::sdl

// The SDL names read the pointers above (one line per entry of SdlFunctions.inc).
// clang-format off
#define SDL_CreateRGBSurfaceWithFormat ::desktop::sdl::SDL_CreateRGBSurfaceWithFormat_
#define SDL_CreateRGBSurfaceWithFormatFrom ::desktop::sdl::SDL_CreateRGBSurfaceWithFormatFrom_
#define SDL_CreateRenderer ::desktop::sdl::SDL_CreateRenderer_
#define SDL_CreateSoftwareRenderer ::desktop::sdl::SDL_CreateSoftwareRenderer_
#define SDL_CreateTextureFromSurface ::desktop::sdl::SDL_CreateTextureFromSurface_
#define SDL_CreateWindow ::desktop::sdl::SDL_CreateWindow_
#define SDL_Delay ::desktop::sdl::SDL_Delay_
#define SDL_DestroyRenderer ::desktop::sdl::SDL_DestroyRenderer_
#define SDL_DestroyTexture ::desktop::sdl::SDL_DestroyTexture_
#define SDL_DestroyWindow ::desktop::sdl::SDL_DestroyWindow_
#define SDL_FreeSurface ::desktop::sdl::SDL_FreeSurface_
#define SDL_GetClipboardText ::desktop::sdl::SDL_GetClipboardText_
#define SDL_GetCurrentVideoDriver ::desktop::sdl::SDL_GetCurrentVideoDriver_
#define SDL_GetError ::desktop::sdl::SDL_GetError_
#define SDL_GetModState ::desktop::sdl::SDL_GetModState_
#define SDL_GetMouseState ::desktop::sdl::SDL_GetMouseState_
#define SDL_GetPerformanceCounter ::desktop::sdl::SDL_GetPerformanceCounter_
#define SDL_GetPerformanceFrequency ::desktop::sdl::SDL_GetPerformanceFrequency_
#define SDL_GetRendererOutputSize ::desktop::sdl::SDL_GetRendererOutputSize_
#define SDL_Init ::desktop::sdl::SDL_Init_
#define SDL_InitSubSystem ::desktop::sdl::SDL_InitSubSystem_
#define SDL_IntersectRect ::desktop::sdl::SDL_IntersectRect_
#define SDL_LockAudio ::desktop::sdl::SDL_LockAudio_
#define SDL_PollEvent ::desktop::sdl::SDL_PollEvent_
#define SDL_Quit ::desktop::sdl::SDL_Quit_
#define SDL_QuitSubSystem ::desktop::sdl::SDL_QuitSubSystem_
#define SDL_RWFromConstMem ::desktop::sdl::SDL_RWFromConstMem_
#define SDL_RenderClear ::desktop::sdl::SDL_RenderClear_
#define SDL_RenderCopy ::desktop::sdl::SDL_RenderCopy_
#define SDL_RenderCopyExF ::desktop::sdl::SDL_RenderCopyExF_
#define SDL_RenderCopyF ::desktop::sdl::SDL_RenderCopyF_
#define SDL_RenderDrawLineF ::desktop::sdl::SDL_RenderDrawLineF_
#define SDL_RenderFillRect ::desktop::sdl::SDL_RenderFillRect_
#define SDL_RenderFillRectF ::desktop::sdl::SDL_RenderFillRectF_
#define SDL_RenderFlush ::desktop::sdl::SDL_RenderFlush_
#define SDL_RenderGeometry ::desktop::sdl::SDL_RenderGeometry_
#define SDL_RenderGetClipRect ::desktop::sdl::SDL_RenderGetClipRect_
#define SDL_RenderPresent ::desktop::sdl::SDL_RenderPresent_
#define SDL_RenderSetClipRect ::desktop::sdl::SDL_RenderSetClipRect_
#define SDL_SetClipboardText ::desktop::sdl::SDL_SetClipboardText_
#define SDL_SetHint ::desktop::sdl::SDL_SetHint_
#define SDL_SetRenderDrawBlendMode ::desktop::sdl::SDL_SetRenderDrawBlendMode_
#define SDL_SetRenderDrawColor ::desktop::sdl::SDL_SetRenderDrawColor_
#define SDL_SetTextureAlphaMod ::desktop::sdl::SDL_SetTextureAlphaMod_
#define SDL_SetTextureBlendMode ::desktop::sdl::SDL_SetTextureBlendMode_
#define SDL_SetTextureColorMod ::desktop::sdl::SDL_SetTextureColorMod_
#define SDL_SetWindowMinimumSize ::desktop::sdl::SDL_SetWindowMinimumSize_
#define SDL_StartTextInput ::desktop::sdl::SDL_StartTextInput_
#define SDL_StopTextInput ::desktop::sdl::SDL_StopTextInput_
#define SDL_UnlockAudio ::desktop::sdl::SDL_UnlockAudio_
#define SDL_WasInit ::desktop::sdl::SDL_WasInit_
#define SDL_free ::desktop::sdl::SDL_free_
#define SDL_malloc ::desktop::sdl::SDL_malloc_
#define IMG_SavePNG ::desktop::sdl::IMG_SavePNG_
#define Mix_AllocateChannels ::desktop::sdl::Mix_AllocateChannels_
#define Mix_CloseAudio ::desktop::sdl::Mix_CloseAudio_
#define Mix_FreeChunk ::desktop::sdl::Mix_FreeChunk_
#define Mix_HaltChannel ::desktop::sdl::Mix_HaltChannel_
#define Mix_LoadWAV ::desktop::sdl::Mix_LoadWAV_
#define Mix_LoadWAV_RW ::desktop::sdl::Mix_LoadWAV_RW_
#define Mix_OpenAudio ::desktop::sdl::Mix_OpenAudio_
#define Mix_Pause ::desktop::sdl::Mix_Pause_
#define Mix_Paused ::desktop::sdl::Mix_Paused_
#define Mix_PlayChannel ::desktop::sdl::Mix_PlayChannel_
#define Mix_QuerySpec ::desktop::sdl::Mix_QuerySpec_
#define Mix_Resume ::desktop::sdl::Mix_Resume_
#define Mix_Volume ::desktop::sdl::Mix_Volume_
#define TTF_CloseFont ::desktop::sdl::TTF_CloseFont_
#define TTF_FontHeight ::desktop::sdl::TTF_FontHeight_
#define TTF_FontLineSkip ::desktop::sdl::TTF_FontLineSkip_
#define TTF_Init ::desktop::sdl::TTF_Init_
#define TTF_OpenFont ::desktop::sdl::TTF_OpenFont_
#define TTF_Quit ::desktop::sdl::TTF_Quit_
#define TTF_RenderUTF8_Blended ::desktop::sdl::TTF_RenderUTF8_Blended_
#define TTF_SizeUTF8 ::desktop::sdl::TTF_SizeUTF8_
#define TTF_WasInit ::desktop::sdl::TTF_WasInit_
// clang-format on
