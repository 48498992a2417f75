/*
 * Writes activity calls to the log and carries out a share in two stages: the display's host is
 * offered it first, and the clipboard with a notice on screen follows only when that returns
 * false. ClipboardText builds the one string used for both the clipboard and the log lines.
 */
#include "android/DesktopAndroidBridge.h"

#include <SDL.h>

#include "android/AndroidSettings.h"
#include "android/ShareNotice.h"
#include "platform/core/Log.h"
#include "platform/render/Display.h"

namespace grel {
namespace {
// The application key is the one argument that must not end up in a log file.
std::string Shown(const std::string& arg) {
  // Without the empty test, every empty argument would be shown as the key while no key is loaded.
  if (!AndroidSettings::adAppKey.empty() && arg == AndroidSettings::adAppKey) return "<application key>";
  return "\"" + arg + "\"";
}

bool CopyToClipboard(const std::string& text) {
  // SDL's clipboard belongs to its video subsystem, so a run without one stops here.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    Log::Warning("Share: no window, so no clipboard; nothing was copied");
    return false;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("Share: the clipboard refused the text: ") + SDL_GetError());
    return false;
  }
  return true;
}
}  // namespace

void DesktopAndroidBridge::CallActivity(const std::string& method, const std::vector<std::string>& args) {
  std::string line = "Android call without a Java VM: " + method + "(";
  for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + Shown(args[i]);
  Log::Info(line + ")");
}

std::string DesktopAndroidBridge::ClipboardText(const std::string& subject, const std::string& text) {
  // The space joins two non-empty parts only, so a lone subject or text gets no stray blank.
  if (subject.empty()) return text;
  if (text.empty()) return subject;
  return subject + " " + text;
}

void DesktopAndroidBridge::ShareText(const std::string& subject, const std::string& text) {
  if (Display::ShareWithHost(subject, text)) {
    Log::Info("Share: \"" + ClipboardText(subject, text) + "\" handed to the share sheet");
    return;
  }
  const bool copied = CopyToClipboard(ClipboardText(subject, text));
  if (copied) Log::Info("Share: \"" + ClipboardText(subject, text) + "\" copied to the clipboard");
  ShareNotice::Show(copied ? kCopiedNotice : kNotCopiedNotice);
}

}  // namespace grel
