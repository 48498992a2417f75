#pragma once
// <coroutine>, or where the standard library has only the experimental header (the WebAssembly
// tool chain's), its names brought into std, which is where the compiler then finds them.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
