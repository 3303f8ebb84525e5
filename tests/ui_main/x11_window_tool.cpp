// x11_window_tool wait <title> <seconds> | close <title> | resize <title> <width> <height>
//                 | click <title> <x> <y> [left|right] | paste <title> <x> <y> <text>
// For the end-to-end test under Xvfb: waits until a top-level window with that title is
// mapped, asks it to close the way a window manager's close button does (a WM_DELETE_WINDOW
// client message), resizes it, or clicks at a point of it: the window gets the input focus,
// the pointer moves there and the button is pressed and released (Xvfb has no window manager,
// and the toolkit reads the pointer's place from the server). `paste` clicks a text field,
// pastes the UTF-8 text into it from the clipboard (Ctrl+V; typing an emoji would need a key
// for it) and presses Enter. Exit status 0 on success.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::string window_name(Display* d, Window w) {
  const Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(d, w, net_wm_name, 0, 1024, False, utf8, &type, &format, &n, &after,
                         &data) == Success &&
      data != nullptr) {
    name.assign(reinterpret_cast<char*>(data), n);
    XFree(data);
  }
  if (name.empty()) {
    char* legacy = nullptr;
    if (XFetchName(d, w, &legacy) != 0 && legacy != nullptr) {
      name = legacy;
      XFree(legacy);
    }
  }
  return name;
}

// A viewable top-level window (child of the root) with this title, or None.
Window find_window(Display* d, const std::string& title) {
  Window root_ret = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  Window found = None;
  if (XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &children, &n) == 0) return None;
  for (unsigned int i = 0; i < n && found == None; ++i) {
    XWindowAttributes attrs;
    if (XGetWindowAttributes(d, children[i], &attrs) == 0) continue;
    if (attrs.map_state == IsViewable && window_name(d, children[i]) == title) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

void pause_ms(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void send_button(Display* d, Window w, int x, int y, unsigned int button, bool press) {
  XEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.xbutton.type = press ? ButtonPress : ButtonRelease;
  ev.xbutton.display = d;
  ev.xbutton.window = w;
  ev.xbutton.root = DefaultRootWindow(d);
  ev.xbutton.time = CurrentTime;
  ev.xbutton.x = x;
  ev.xbutton.y = y;
  ev.xbutton.x_root = x;
  ev.xbutton.y_root = y;
  ev.xbutton.button = button;
  ev.xbutton.same_screen = True;
  if (!press) ev.xbutton.state = button == Button3 ? Button3Mask : Button1Mask;
  XSendEvent(d, w, True, press ? ButtonPressMask : ButtonReleaseMask, &ev);
  XFlush(d);
}

// Frames run between the steps, so the toolkit sees the pointer arrive, the press and the
// release each in a frame of its own.
void click(Display* d, Window w, int x, int y, unsigned int button) {
  XSetInputFocus(d, w, RevertToParent, CurrentTime);
  XWarpPointer(d, None, w, 0, 0, 0, 0, x, y);
  XFlush(d);
  pause_ms(300);
  send_button(d, w, x, y, button, true);
  pause_ms(200);
  send_button(d, w, x, y, button, false);
  pause_ms(300);
}

void send_key(Display* d, Window w, KeySym key, bool press, unsigned int state) {
  XEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.xkey.type = press ? KeyPress : KeyRelease;
  ev.xkey.display = d;
  ev.xkey.window = w;
  ev.xkey.root = DefaultRootWindow(d);
  ev.xkey.time = CurrentTime;
  ev.xkey.state = state;
  ev.xkey.keycode = XKeysymToKeycode(d, key);
  ev.xkey.same_screen = True;
  XSendEvent(d, w, True, press ? KeyPressMask : KeyReleaseMask, &ev);
  XFlush(d);
}

// Answers requests for the clipboard, which `owner` holds with `text`, for `ms` milliseconds.
// The program asks when it handles Ctrl+V and waits for the answer.
void serve_clipboard(Display* d, Window owner, const std::string& text, int ms) {
  const Atom targets = XInternAtom(d, "TARGETS", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (XPending(d) == 0) {
      pause_ms(10);
      continue;
    }
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type != SelectionRequest || ev.xselectionrequest.owner != owner) continue;
    const XSelectionRequestEvent& req = ev.xselectionrequest;
    XEvent reply;
    std::memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = req.requestor;
    reply.xselection.selection = req.selection;
    reply.xselection.target = req.target;
    reply.xselection.time = req.time;
    reply.xselection.property = req.property;
    if (req.target == targets) {
      const Atom offered[] = {targets, utf8};
      XChangeProperty(d, req.requestor, req.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 2);
    } else if (req.target == utf8 || req.target == XA_STRING) {
      XChangeProperty(d, req.requestor, req.property, req.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
    } else {
      reply.xselection.property = None;
    }
    XSendEvent(d, req.requestor, False, NoEventMask, &reply);
    XFlush(d);
  }
}

void paste(Display* d, Window w, int x, int y, const std::string& text) {
  click(d, w, x, y, Button1);
  const Window owner = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), owner, CurrentTime);
  XFlush(d);
  send_key(d, w, XK_Control_L, true, 0);
  pause_ms(200);
  // Released before the toolkit's key repeat would paste a second time; the program asks for
  // the text in the frame that sees the press.
  send_key(d, w, XK_v, true, ControlMask);
  serve_clipboard(d, owner, text, 150);
  send_key(d, w, XK_v, false, ControlMask);
  serve_clipboard(d, owner, text, 800);
  send_key(d, w, XK_Control_L, false, ControlMask);
  pause_ms(300);
  send_key(d, w, XK_Return, true, 0);
  pause_ms(200);
  send_key(d, w, XK_Return, false, 0);
  pause_ms(300);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s wait <title> <seconds> | close <title>\n", argv[0]);
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "cannot open display\n");
    return 2;
  }
  const std::string cmd = argv[1];
  const std::string title = argv[2];
  if (cmd == "wait" && argc == 4) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
    while (std::chrono::steady_clock::now() < end) {
      if (find_window(d, title) != None) return 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "no window \"%s\"\n", title.c_str());
    return 1;
  }
  const Window w = find_window(d, title);
  if (w == None) {
    std::fprintf(stderr, "no window \"%s\"\n", title.c_str());
    return 1;
  }
  if (cmd == "resize" && argc == 5) {
    XResizeWindow(d, w, static_cast<unsigned>(std::atoi(argv[3])),
                  static_cast<unsigned>(std::atoi(argv[4])));
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
  }
  if (cmd == "click" && (argc == 5 || argc == 6)) {
    const std::string which = argc == 6 ? argv[5] : "left";
    if (which != "left" && which != "right") {
      std::fprintf(stderr, "button: left or right\n");
      return 2;
    }
    click(d, w, std::atoi(argv[3]), std::atoi(argv[4]), which == "left" ? Button1 : Button3);
    XCloseDisplay(d);
    return 0;
  }
  if (cmd == "paste" && argc == 6) {
    paste(d, w, std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    XCloseDisplay(d);
    return 0;
  }
  if (cmd == "close") {
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
    XCloseDisplay(d);
    return 0;
  }
  std::fprintf(stderr, "unknown command\n");
  return 2;
}
