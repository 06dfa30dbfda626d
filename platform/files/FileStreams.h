// The C run-time's file streams, opened through the path resolver. Use these
// wherever the system would call fopen or fopen_s; hand the streams to
// TinyXML (TiXmlDocument::LoadFile(FILE*), SaveFile(FILE*)), never a path.
//
// Modes: "r", "w" or "a", optionally followed by "+", "b", "t" and (after
// "w") "x", which fails when the file exists. Streams are always binary:
// "t" means the same as "b" and line ends are written as given (LF).
// Everything else in a mode is EINVAL.
//
// Error numbers are those of the original run-time: ENOENT (2) for a missing
// file or folder, EACCES (13) for a folder and for a file that another open
// denies (see the sharing below), EINVAL (22) for a null argument, a bad
// mode or a path whose bytes are not GBK.
//
// The streams close with fclose. Read, write and close faults injected with
// FileFaults.h apply to them (a stream has no descriptor: fileno gives -1).
#pragma once

#include <cstdio>

// Like fopen: the file is shared with every other open. Fails (with errno
// set) when another open denies the access asked for. Null on failure.
FILE* PlatformFopen(const char* path, const char* mode);

// The run-time's secure open: 0 with the stream in *stream, else the error
// number with *stream null. The file's sharing is that of the original:
// a stream that only reads denies other writers while it is open; one that
// writes denies every other open. "w" therefore never truncates a file that
// another open is reading with its writers denied.
int fopen_s(FILE** stream, const char* path, const char* mode);
