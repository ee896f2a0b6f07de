/*
 * Keeps copied text in the process and, while SDL's video is up, shares it through the system
 * clipboard.
 */
#include "engine/input/Clipboard.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void Clipboard::SetText(const std::string& utf8) {
  local_ = utf8;
  if (SystemClipboard() && SDL_SetClipboardText(utf8.c_str()) != 0) {
    spdlog::warn("Clipboard: the system clipboard refused the text: {}", SDL_GetError());
  }
}

std::string Clipboard::GetText() const {
  if (!SystemClipboard()) return local_;
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  // SDL leaves this buffer to the caller, so it is freed once copied.
  SDL_free(text);
  return out;
}

}  // namespace engine
