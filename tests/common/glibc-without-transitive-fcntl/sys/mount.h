// SPDX-License-Identifier: GPL-3.0-or-later
// The tests build against this <sys/mount.h>: it is the system's, but without
// the <fcntl.h> that glibc up to Debian 12's 2.36-9+deb12u14 drags in with it
// and 2.36-9+deb12u15 no longer does. A test that uses AT_FDCWD, O_* or open()
// without including <fcntl.h> itself then fails to build here, on every glibc,
// rather than only on the newer one.
#ifndef _FCNTL_H
#define _FCNTL_H 1
#define LUMTARIS_HID_FCNTL_H
#endif
#include_next <sys/mount.h>
#ifdef LUMTARIS_HID_FCNTL_H
#undef _FCNTL_H
#undef LUMTARIS_HID_FCNTL_H
#endif
