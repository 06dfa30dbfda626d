// Fixed-width Windows data types, handle types and the small macros that go
// with them. Widths follow the Windows ABI whatever the host's data model:
// DWORD and LONG are 32 bits even where `long` is 64.
#pragma once

#include <cstddef>
#include <cstdint>

// Defines integer, pointer and handle types and the macros that pack values into them and take
// them apart. BOOL is a plain int, so test it for nonzero and do not compare it with TRUE. The
// MAKE macros join two halves that the LO and HI macros recover. The static_asserts at the end
// stop the build where the expected sizes do not hold.
typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t INT;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uint32_t COLORREF;
typedef int32_t HRESULT;
typedef char CHAR;
typedef char TCHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef void VOID;

// As wide as a pointer, so a pointer cast to one of these and back survives on a 64-bit host.
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t ULONG_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;

// Handles are opaque and of distinct types, so that one kind cannot be
// passed where another is expected.
#define ZARN_DECLARE_HANDLE(name) \
    struct name##__ { int unused; }; \
    typedef struct name##__* name

ZARN_DECLARE_HANDLE(HWND);
ZARN_DECLARE_HANDLE(HDC);
ZARN_DECLARE_HANDLE(HBITMAP);
ZARN_DECLARE_HANDLE(HPEN);
ZARN_DECLARE_HANDLE(HBRUSH);
ZARN_DECLARE_HANDLE(HFONT);
ZARN_DECLARE_HANDLE(HRGN);
ZARN_DECLARE_HANDLE(HPALETTE);
ZARN_DECLARE_HANDLE(HCURSOR);
ZARN_DECLARE_HANDLE(HICON);
ZARN_DECLARE_HANDLE(HMENU);
ZARN_DECLARE_HANDLE(HINSTANCE);
ZARN_DECLARE_HANDLE(HRSRC);
ZARN_DECLARE_HANDLE(HGLOBAL);
typedef HINSTANCE HMODULE;
// Being void*, these take any handle type above without a cast; the way back needs one.
typedef void* HGDIOBJ;
typedef void* HANDLE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAX_PATH 260

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
// The top bit makes the signed HRESULT negative, and SUCCEEDED and FAILED test only that sign;
// S_FALSE is 1 and so counts as success.
#define E_FAIL ((HRESULT)0x80004005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define E_POINTER ((HRESULT)0x80004003)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define MAKEWORD(a, b) ((WORD)(((BYTE)(a)) | (((WORD)((BYTE)(b))) << 8)))
// Each half is cut to 16 bits before joining, so a negative low part cannot spill upward:
// MAKELONG(-1, 2) is 0x0002FFFF.
#define MAKELONG(a, b) ((LONG)(((WORD)(a)) | (((DWORD)((WORD)(b))) << 16)))
// The step through DWORD keeps the upper 32 bits zero on a 64-bit host; widening the signed LONG
// directly would fill them with ones when bit 31 is set.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// Red is the lowest byte: RGB(1, 2, 3) is 0x00030201.
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// Carries a 16-bit number in a string pointer; check with IS_INTRESOURCE before reading it as
// text.
#define MAKEINTRESOURCE(i) ((LPCSTR)((ULONG_PTR)((WORD)(i))))
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

// Takes the array by reference, so a mere pointer fails to compile instead of giving a wrong
// count.
template <typename T, size_t N>
constexpr size_t ZarnArrayCount(T (&)[N]) { return N; }
#define _countof(a) ZarnArrayCount(a)

static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4, "32-bit DWORD and LONG");
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*),
              "pointer-sized message parameters");
