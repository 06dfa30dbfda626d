// The tool-tip control: a topmost pop-up window that shows the text of a
// tool when the pointer rests in the tool's rectangle.
//
// The control learns where the pointer is from the mouse messages relayed
// to it (TTM_RELAYEVENT). A move into a tool starts the initial delay, and
// each further move restarts it; when it runs out with the pointer still in
// the tool, the tip shows below the pointer. Moving out of the tool, a
// button press or release, deactivation, removing the tool or the
// automatic pop delay hides it; after a click the tool shows no tip again
// until the pointer has left it. Moving from one tool into another while a
// tip shows waits only the (shorter) reshow delay. Lines are broken at
// spaces, and between double-byte characters, so that none is wider than
// the maximum width.
#include "platform/window/ToolTipControl.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/graphics/Gdi.h"
#include "platform/window/CommCtrl.h"

namespace {

// Three timers on the control's own window drive what relayed messages alone cannot. The show
// timer ends the wait set by Wait, the auto-pop timer limits how long a tip stays up, and the
// leave timer polls for a pointer that has gone. SetTimer repeats, so the handlers kill a timer to
// make it act once.
enum TimerId : UINT_PTR { kShowTimer = 1, kAutoPopTimer = 2, kLeaveTimer = 3 };
// A pointer that jumps to a window which relays nothing produces no move here, so the tip is
// hidden by the next poll, up to about 100 ms later.
const UINT kLeaveCheckPeriod = 100;
const int kBorder = 1;
const int kPaddingX = 3;
const int kPaddingY = 1;
const int kCursorHeight = 20;

struct Tool {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT flags = 0;
    RECT rect{0, 0, 0, 0};
    std::string text;
    LPARAM lParam = 0;
};

// The state of one control, made at WM_NCCREATE and freed at WM_NCDESTROY. The pending, shown and
// suppressed pointers refer to elements of tools, so whatever adds or erases an element must clear
// them first.
struct ToolTip {
    std::vector<Tool> tools;
    bool active = true;
    int maxWidth = -1;
    int delays[4] = {0, 0, 0, 0};  // by TTDT_; 0 for the automatic value
    COLORREF background = RGB(255, 255, 225);
    COLORREF textColor = RGB(0, 0, 0);
    const Tool* pending = nullptr;   // waiting for its delay
    const Tool* shown = nullptr;     // whose tip is on the screen
    const Tool* suppressed = nullptr;  // clicked; no tip until the pointer leaves it
    // Filled by Show and left in place by Hide, so these lines describe the screen only while
    // shown is set.
    std::vector<std::string> lines;
    int lineHeight = 0;
};

// The map is allocated once and not deleted, so it stays usable for windows that are destroyed
// while static objects are being torn down.
std::map<HWND, std::unique_ptr<ToolTip>>& ToolTips() {
    static auto* tips = new std::map<HWND, std::unique_ptr<ToolTip>>;
    return *tips;
}

ToolTip* StateOf(HWND hwnd) {
    auto found = ToolTips().find(hwnd);
    return found == ToolTips().end() ? nullptr : found->second.get();
}

// ---------------------------------------------------------------------------
// Tools

bool SameTool(const Tool& tool, HWND hwnd, UINT_PTR id) { return tool.hwnd == hwnd && tool.id == id; }

// A tool is identified by window and id together. A null info finds nothing, so callers that test
// the result need no null check of their own.
Tool* FindTool(ToolTip& tip, const TOOLINFO* info) {
    if (!info) return nullptr;
    for (Tool& tool : tip.tools)
        if (SameTool(tool, info->hwnd, info->uId)) return &tool;
    return nullptr;
}

// The tool of a window's client point, the first registered winning.
const Tool* ToolAt(const ToolTip& tip, HWND hwnd, POINT pt) {
    for (const Tool& tool : tip.tools) {
        // With TTF_IDISHWND the id is itself a window handle and the tool is that window's whole
        // client area; the stored rect is ignored. The rectangle starts empty, so if GetClientRect
        // leaves it unfilled no point matches.
        if (tool.flags & TTF_IDISHWND) {
            RECT client{0, 0, 0, 0};
            ::GetClientRect(reinterpret_cast<HWND>(tool.id), &client);
            if (reinterpret_cast<HWND>(tool.id) == hwnd && ::PtInRect(&client, pt)) return &tool;
        } else if (tool.hwnd == hwnd && ::PtInRect(&tool.rect, pt)) {
            return &tool;
        }
    }
    return nullptr;
}

// Asks for the real cursor position instead of using the last relayed point, because the pointer
// may have moved on while a timer ran. A destroyed tool window counts as left, which lets the
// leave timer take its tip down.
bool PointerInTool(const Tool& tool) {
    POINT pt;
    ::GetCursorPos(&pt);
    HWND owner = (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
    if (!::IsWindow(owner)) return false;
    ::ScreenToClient(owner, &pt);
    RECT area = tool.rect;
    if (tool.flags & TTF_IDISHWND) ::GetClientRect(owner, &area);
    return ::PtInRect(&area, pt) != FALSE;
}

// Text buffers of TOOLINFO records hold 80 characters, as on the original
// platform; TTM_GETTEXT may name a larger size.
const size_t kToolInfoTextSize = 80;

void CopyText(const Tool& tool, char* buffer, size_t size) {
    // LPSTR_TEXTCALLBACK is a marker value and not an address, so it must be refused before
    // anything is written. A size of zero leaves no room even for the terminator.
    if (!buffer || buffer == LPSTR_TEXTCALLBACK || size == 0) return;
    // One byte is kept for the terminator: a buffer of 80 receives at most 79 bytes of text, and
    // longer text is cut.
    size_t length = std::min(tool.text.size(), size - 1);
    std::memcpy(buffer, tool.text.data(), length);
    buffer[length] = '\0';
}

void CopyOut(const Tool& tool, TOOLINFO* info) {
    info->uFlags = tool.flags;
    info->hwnd = tool.hwnd;
    info->uId = tool.id;
    info->rect = tool.rect;
    info->lParam = tool.lParam;
    CopyText(tool, info->lpszText, kToolInfoTextSize);
}

void CopyIn(Tool& tool, const TOOLINFO* info) {
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    tool.flags = info->uFlags;
    tool.rect = info->rect;
    tool.lParam = info->lParam;
    // The text field can hold a callback marker or a resource number instead of a string pointer.
    // Reading either as a string would touch a bad address, so both give an empty text, as null
    // does. Real text is copied, so the caller may free its buffer afterwards.
    bool hasText = info->lpszText && info->lpszText != LPSTR_TEXTCALLBACK &&
                   !IS_INTRESOURCE(info->lpszText);
    tool.text = hasText ? info->lpszText : "";
}

// ---------------------------------------------------------------------------
// Delays

int Delay(const ToolTip& tip, int which) {
    // A stored 0 means automatic, and the value is then derived from the initial delay, which
    // itself falls back to the double-click time. With a double-click time of 500 the delays are
    // 500 initial, 100 reshow and 5000 auto-pop. The lower bound of 1 matters for an initial delay
    // under 5, where the division gives 0.
    if (tip.delays[which] > 0) return tip.delays[which];
    int initial = tip.delays[TTDT_INITIAL] > 0 ? tip.delays[TTDT_INITIAL]
                                               : static_cast<int>(::GetDoubleClickTime());
    switch (which) {
    case TTDT_RESHOW: return std::max(1, initial / 5);
    case TTDT_AUTOPOP: return initial * 10;
    default: return initial;
    }
}

void SetDelay(ToolTip& tip, WPARAM which, LPARAM value) {
    // Only the low 16 bits count, read as signed, so 32767 is the longest delay. A negative value
    // is stored as 0 and so selects the automatic delay.
    int milliseconds = static_cast<short>(LOWORD(value));
    if (which == TTDT_AUTOMATIC) {
        // Clearing the other entries makes them follow the new initial delay: a value of 200 gives
        // a reshow delay of 40 and an auto-pop delay of 2000.
        for (int& delay : tip.delays) delay = 0;
        tip.delays[TTDT_INITIAL] = milliseconds < 0 ? 0 : milliseconds;
        return;
    }
    // The bound keeps the write inside the four entries; a larger index is ignored.
    if (which <= TTDT_INITIAL) tip.delays[which] = milliseconds < 0 ? 0 : milliseconds;
}

// ---------------------------------------------------------------------------
// Text layout

HDC MeasuringDC() {
    // Uses the same font as Paint, so measured widths match what is drawn. The caller must delete
    // the context, and must expect null.
    HDC hdc = ::CreateCompatibleDC(nullptr);
    if (hdc) ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    return hdc;
}

int TextWidth(HDC hdc, const std::string& text) {
    SIZE size{0, 0};
    ::GetTextExtentPoint32(hdc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The units a line may break between: runs of single-byte characters
// that are not blanks, single blanks, and each double-byte character.
std::vector<std::string> BreakUnits(const std::string& line) {
    std::vector<std::string> units;
    for (size_t i = 0; i < line.size();) {
        unsigned char byte = static_cast<unsigned char>(line[i]);
        if (IsGbkLeadByte(byte) && i + 1 < line.size()) {
            // Both bytes travel as one unit, so wrapping cannot put the halves of a character on
            // different lines.
            units.push_back(line.substr(i, 2));
            i += 2;
        } else if (byte == ' ') {
            units.push_back(" ");
            ++i;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' &&
                   !IsGbkLeadByte(static_cast<unsigned char>(line[end])))
                ++end;
            units.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return units;
}

void TrimBlanks(std::string& text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

// Greedy filling; a word wider than the whole width is cut by characters
// (a double-byte character wider than it stands alone).
void WrapLine(HDC hdc, const std::string& line, int maxWidth, std::vector<std::string>& out) {
    // Remembers where this line's output starts, so that the end of the function can tell whether
    // it added anything.
    const size_t first = out.size();
    std::string current;
    auto flush = [&] {
        TrimBlanks(current);
        out.push_back(current);
        current.clear();
    };
    for (const std::string& unit : BreakUnits(line)) {
        // Blanks at the start of a line are dropped, including those after a break.
        if (current.empty() && unit == " ") continue;
        if (TextWidth(hdc, current + unit) <= maxWidth) {
            current += unit;
            continue;
        }
        if (!current.empty()) flush();
        if (unit == " ") continue;
        if (TextWidth(hdc, unit) <= maxWidth || IsGbkLeadByte(static_cast<unsigned char>(unit[0]))) {
            current = unit;
            continue;
        }
        // With characters 6 wide and a maximum of 30, "ab cdefghi" first flushes "ab", since the
        // long word does not fit after it. The word alone is 42 wide, so it is cut into "cdefg"
        // (30) and "hi". The rest stays in current, and the next word may still join it.
        for (char ch : unit) {
            if (!current.empty() && TextWidth(hdc, current + ch) > maxWidth) flush();
            current += ch;
        }
    }
    // An empty or all-blank line still gives one empty line, which keeps blank lines in the tip's
    // text.
    if (!current.empty() || out.size() == first) flush();
}

}  // namespace

std::vector<std::string> WrapToolTipText(HDC hdc, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Start may equal the size, so empty text gives one empty line and "a\n" gives "a" and an
    // empty line. A carriage return before the line feed is removed.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A negative maximum, the initial setting, turns wrapping off; only line feeds then break
        // the text.
        if (maxWidth < 0) lines.push_back(line);
        else WrapLine(hdc, line, maxWidth, lines);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

namespace {

// ---------------------------------------------------------------------------
// Showing and hiding

void Hide(HWND hwnd, ToolTip& tip) {
    ::KillTimer(hwnd, kAutoPopTimer);
    ::KillTimer(hwnd, kLeaveTimer);
    tip.shown = nullptr;
    if (::IsWindowVisible(hwnd)) ::ShowWindow(hwnd, SW_HIDE);
}

void CancelPending(HWND hwnd, ToolTip& tip) {
    ::KillTimer(hwnd, kShowTimer);
    tip.pending = nullptr;
}

void Show(HWND hwnd, ToolTip& tip, const Tool& tool) {
    HDC hdc = MeasuringDC();
    if (!hdc) return;
    tip.lines = WrapToolTipText(hdc, tool.text, tip.maxWidth);
    TEXTMETRICA metrics{};
    ::GetTextMetrics(hdc, &metrics);
    tip.lineHeight = metrics.tmHeight;
    int textWidth = 0;
    for (const std::string& line : tip.lines) textWidth = std::max(textWidth, TextWidth(hdc, line));
    ::DeleteDC(hdc);

    // Paint starts the text at the same border and padding. Text 50 wide in two lines of 13 gives
    // a box of 58 by 30.
    int width = textWidth + 2 * (kBorder + kPaddingX);
    int height = static_cast<int>(tip.lines.size()) * tip.lineHeight + 2 * (kBorder + kPaddingY);
    POINT pt;
    ::GetCursorPos(&pt);
    int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // Shifts the tip left when it would pass the right edge. The clamp to 0 below favours the left
    // edge if the tip is wider than the screen.
    int x = std::min(static_cast<int>(pt.x), screenWidth - width);
    int y = pt.y + kCursorHeight;
    // Flips the tip above the pointer when it does not fit below. On a screen 600 high, with the
    // pointer at 590 and a tip 17 high, 590 + 20 + 17 passes the bottom, so the top goes to 573.
    if (y + height > screenHeight) y = pt.y - height;
    tip.shown = &tool;
    ::SetWindowPos(hwnd, HWND_TOPMOST, std::max(x, 0), std::max(y, 0), width, height,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ::InvalidateRect(hwnd, nullptr, FALSE);
    ::SetTimer(hwnd, kAutoPopTimer, static_cast<UINT>(Delay(tip, TTDT_AUTOPOP)), nullptr);
    ::SetTimer(hwnd, kLeaveTimer, kLeaveCheckPeriod, nullptr);
}

void Wait(HWND hwnd, ToolTip& tip, const Tool* tool, int delay) {
    // SetTimer on an existing id replaces its due time, which is how a further move restarts the
    // delay.
    tip.pending = tool;
    ::SetTimer(hwnd, kShowTimer, static_cast<UINT>(delay), nullptr);
}

void OnRelayedMove(HWND hwnd, ToolTip& tip, const MSG& msg) {
    const Tool* tool = ToolAt(tip, msg.hwnd, POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
    // The click's suppression ends as soon as a move lands anywhere but on the clicked tool,
    // including on no tool.
    if (tool != tip.suppressed) tip.suppressed = nullptr;
    if (!tool) {
        CancelPending(hwnd, tip);
        Hide(hwnd, tip);
        return;
    }
    // Returning here for the shown tool leaves the auto-pop timer running, so moving about inside
    // the tool does not prolong its tip.
    if (tool == tip.suppressed || tool == tip.shown) return;
    if (tip.shown) {
        Hide(hwnd, tip);
        Wait(hwnd, tip, tool, Delay(tip, TTDT_RESHOW));
        return;
    }
    Wait(hwnd, tip, tool, Delay(tip, TTDT_INITIAL));
}

void OnRelayedButton(HWND hwnd, ToolTip& tip, const MSG& msg) {
    const Tool* tool = ToolAt(tip, msg.hwnd, POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
    // Must be read before Hide, which clears shown. A click outside the tools suppresses the tool
    // whose tip is up.
    tip.suppressed = tool ? tool : tip.shown;
    CancelPending(hwnd, tip);
    Hide(hwnd, tip);
}

void OnRelay(HWND hwnd, ToolTip& tip, const MSG* msg) {
    if (!msg || !tip.active) return;
    switch (msg->message) {
    case WM_MOUSEMOVE:
        OnRelayedMove(hwnd, tip, *msg);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        OnRelayedButton(hwnd, tip, *msg);
        break;
    default:
        break;
    }
}

void OnTimer(HWND hwnd, ToolTip& tip, UINT_PTR id) {
    switch (id) {
    case kShowTimer: {
        // Taken before CancelPending clears it. Cancelling also kills the repeating timer, so one
        // wait gives at most one tip.
        const Tool* tool = tip.pending;
        CancelPending(hwnd, tip);
        if (tool && tip.active && PointerInTool(*tool)) Show(hwnd, tip, *tool);
        break;
    }
    case kLeaveTimer:
        if (tip.shown && !PointerInTool(*tip.shown)) Hide(hwnd, tip);
        break;
    case kAutoPopTimer:
        // The tool is not suppressed here, so another move inside it starts a new initial delay.
        Hide(hwnd, tip);
        break;
    default:
        break;
    }
}

// Forgets a tool that goes away (or whose pointer changes).
void Forget(HWND hwnd, ToolTip& tip, const Tool* tool) {
    if (tip.pending == tool) CancelPending(hwnd, tip);
    if (tip.shown == tool) Hide(hwnd, tip);
    if (tip.suppressed == tool) tip.suppressed = nullptr;
}

void ForgetAll(HWND hwnd, ToolTip& tip) {
    CancelPending(hwnd, tip);
    Hide(hwnd, tip);
    tip.suppressed = nullptr;
}

LRESULT AddTool(HWND hwnd, ToolTip& tip, const TOOLINFO* info) {
    if (!info) return FALSE;
    // Adding a known window and id again replaces that tool in place. Its address stays the same,
    // so only pointers to this one tool need clearing.
    if (Tool* existing = FindTool(tip, info)) {
        Forget(hwnd, tip, existing);
        CopyIn(*existing, info);
        return TRUE;
    }
    // The tools may move in memory: nothing may point at them meanwhile.
    ForgetAll(hwnd, tip);
    Tool tool;
    CopyIn(tool, info);
    tip.tools.push_back(tool);
    return TRUE;
}

void DeleteTool(HWND hwnd, ToolTip& tip, const TOOLINFO* info) {
    Tool* tool = FindTool(tip, info);
    if (!tool) return;
    // Erasing shifts later tools down, so a pointer to one of them would then name its neighbour;
    // all pointers are cleared first.
    ForgetAll(hwnd, tip);
    tip.tools.erase(tip.tools.begin() + (tool - tip.tools.data()));
}

// ---------------------------------------------------------------------------
// Painting

void Paint(HWND hwnd, const ToolTip& tip) {
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hwnd, &ps);
    if (hdc) {
        RECT client;
        ::GetClientRect(hwnd, &client);
        HBRUSH background = ::CreateSolidBrush(tip.background);
        HBRUSH frame = ::CreateSolidBrush(tip.textColor);
        ::FillRect(hdc, &client, background);
        ::FrameRect(hdc, &client, frame);
        ::DeleteObject(background);
        ::DeleteObject(frame);
        HGDIOBJ previous = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, tip.textColor);
        int y = kBorder + kPaddingY;
        // Draws the lines Show stored and does not wrap again, so the text fits the window size
        // worked out there.
        for (const std::string& line : tip.lines) {
            ::TextOut(hdc, kBorder + kPaddingX, y, line.data(), static_cast<int>(line.size()));
            y += tip.lineHeight;
        }
        ::SelectObject(hdc, previous);
    }
    ::EndPaint(hwnd, &ps);
}

LRESULT ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state must exist before the lookup below. Messages that come before this one or after
    // WM_NCDESTROY find no state and get default handling.
    if (message == WM_NCCREATE) ToolTips()[hwnd] = std::make_unique<ToolTip>();
    ToolTip* tip = StateOf(hwnd);
    if (!tip) return ::DefWindowProc(hwnd, message, wParam, lParam);
    auto* info = reinterpret_cast<TOOLINFO*>(lParam);
    switch (message) {
    case WM_NCDESTROY:
        ToolTips().erase(hwnd);
        return 0;
    case WM_NCHITTEST:
        // Lets mouse input pass to the window beneath, so the tip does not take the pointer away
        // from the tool it describes.
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        // Claims the erase as done, since Paint fills the whole client area itself; this avoids a
        // flash of another background.
        return TRUE;
    case WM_PAINT:
        Paint(hwnd, *tip);
        return 0;
    case WM_TIMER:
        OnTimer(hwnd, *tip, wParam);
        return 0;
    case TTM_ACTIVATE:
        tip->active = wParam != 0;
        if (!tip->active) ForgetAll(hwnd, *tip);
        return 0;
    case TTM_ADDTOOL:
        return AddTool(hwnd, *tip, info);
    case TTM_DELTOOL:
        DeleteTool(hwnd, *tip, info);
        return 0;
    case TTM_NEWTOOLRECT:
        // A visible tip is not hidden at once; the leave timer checks the pointer against the new
        // rectangle at its next tick.
        if (Tool* tool = FindTool(*tip, info)) tool->rect = info->rect;
        return 0;
    case TTM_RELAYEVENT:
        OnRelay(hwnd, *tip, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_GETTOOLINFO:
        if (const Tool* tool = FindTool(*tip, info)) {
            CopyOut(*tool, info);
            return TRUE;
        }
        return FALSE;
    case TTM_GETTEXT:
        if (const Tool* tool = FindTool(*tip, info))
            CopyText(*tool, info->lpszText, wParam ? wParam : kToolInfoTextSize);
        return 0;
    case TTM_SETTOOLINFO:
    case TTM_UPDATETIPTEXT:
        if (Tool* tool = FindTool(*tip, info)) {
            Forget(hwnd, *tip, tool);
            if (message == TTM_SETTOOLINFO) {
                CopyIn(*tool, info);
            } else {
                // Takes the new text but keeps the stored flags, rectangle and lParam, so the
                // caller need only fill in the window, id and text.
                TOOLINFO text = *info;
                text.uFlags = tool->flags;
                text.rect = tool->rect;
                text.lParam = tool->lParam;
                CopyIn(*tool, &text);
            }
        }
        return 0;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(tip->tools.size());
    case TTM_ENUMTOOLS:
        if (wParam >= tip->tools.size() || !info) return FALSE;
        CopyOut(tip->tools[wParam], info);
        return TRUE;
    case TTM_GETCURRENTTOOL:
        if (!tip->shown) return FALSE;
        if (info) CopyOut(*tip->shown, info);
        return TRUE;
    case TTM_SETDELAYTIME:
        SetDelay(*tip, wParam, lParam);
        return 0;
    case TTM_GETDELAYTIME:
        // Reports the delay in effect, so an automatic setting returns its derived value and not
        // 0.
        return wParam <= TTDT_INITIAL ? Delay(*tip, static_cast<int>(wParam)) : 0;
    case TTM_SETMAXTIPWIDTH: {
        int previous = tip->maxWidth;
        tip->maxWidth = static_cast<int>(lParam);
        return previous;
    }
    case TTM_GETMAXTIPWIDTH:
        return tip->maxWidth;
    case TTM_SETTIPBKCOLOR:
        tip->background = static_cast<COLORREF>(wParam);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        tip->textColor = static_cast<COLORREF>(wParam);
        return 0;
    case TTM_GETTIPBKCOLOR:
        return tip->background;
    case TTM_GETTIPTEXTCOLOR:
        return tip->textColor;
    case TTM_POP:
        ForgetAll(hwnd, *tip);
        return 0;
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The constructor of the static object below registers the window class during program start-up,
// before main can create a control.
struct ToolTipClassRegistration {
    ToolTipClassRegistration() {
        WNDCLASS wndClass{};
        wndClass.style = CS_SAVEBITS;
        wndClass.lpfnWndProc = ToolTipProc;
        wndClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wndClass.lpszClassName = TOOLTIPS_CLASS;
        ::RegisterClass(&wndClass);
    }
} g_toolTipClass;

}  // namespace

std::vector<std::string> ToolTipShownLines(HWND tip) {
    ToolTip* state = StateOf(tip);
    if (!state || !state->shown || !::IsWindowVisible(tip)) return {};
    return state->lines;
}
