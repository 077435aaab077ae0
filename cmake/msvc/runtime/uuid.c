/* SPDX-FileCopyrightText: 2026 The Marrow developers
   SPDX-License-Identifier: MIT */

// The interface and class identifiers of the Windows headers, defined once (uuid.lib). Wine's
// own archive holds them as objects built without the table of safe exception handlers, which
// /safeseh refuses, so they are made here from the headers.
#define INITGUID
#include <windows.h>

#include <docobj.h>
#include <exdisp.h>
#include <knownfolders.h>
#include <mmdeviceapi.h>
#include <objbase.h>
#include <ocidl.h>
#include <oleauto.h>
#include <olectl.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <urlmon.h>
#include <wbemcli.h>
