// Linux calls the browser's C library lacks, in the form the game relies on. Included ahead of
// every file of the browser build.
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <cstdio>
#else
#include <errno.h>
#include <stdio.h>
#endif
#include <sys/stat.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
// The page is single-threaded and alone with its files, so checking first is as good as the
// kernel's atomic refusal.
static inline int renameat2(int olddirfd, const char* from, int newdirfd, const char* to, unsigned int flags) {
    (void)olddirfd;
    (void)newdirfd;
    struct stat st;
    if ((flags & RENAME_NOREPLACE) && lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(from, to);
}
#endif
