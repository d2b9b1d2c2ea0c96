// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace fourmend {

// Gives a handle back with `Release`, the call that the call which made it names.
template <auto Release> struct THandleReleaser {
    template <typename THandle> void operator()(THandle handle) const { Release(handle); }
};

// Every handle a Windows call hands to its caller is owned one way: a std::unique_ptr whose
// deleter gives it back with `Release`. Releases that fail cannot be reported, and are not.
template <typename THandle, auto Release>
using TOwned = std::unique_ptr<std::remove_pointer_t<THandle>, THandleReleaser<Release>>;

// A kernel object: a file, a mutex.
using TOwnedHandle = TOwned<HANDLE, ::CloseHandle>;
// A search that FindFirstFileExW began.
using TFindHandle = TOwned<HANDLE, ::FindClose>;

// Owns what a call returned that says failure with INVALID_HANDLE_VALUE: that is no handle.
template <typename TOwner> TOwner OwnUnlessInvalid(HANDLE handle) {
    return TOwner(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

} // namespace fourmend
