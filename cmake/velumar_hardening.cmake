# The hardening Debian builds its own packages with (what dpkg-buildflags gives on amd64: the
# stack protector, fortified libc calls, read-only relocations bound at start, PIE), for every
# program built on Linux, so that the programs the tests run are those the package ships.
#
# Off under the sanitizers (and in the fuzz build, which runs them), whose own checks of the same
# calls _FORTIFY_SOURCE would get in the way of, and for Windows, whose linker knows neither
# relro nor bind now.
set(velumar_hardening_default ON)
if(WIN32 OR VELUMAR_SANITIZE OR VELUMAR_FUZZ)
  set(velumar_hardening_default OFF)
endif()
option(VELUMAR_HARDENING "Build with Debian's hardening flags (stack protector, fortify, relro, bind now, PIE)"
  ${velumar_hardening_default})

if(VELUMAR_HARDENING)
  add_compile_options(-fstack-protector-strong)
  # The fortified calls exist only when the compiler optimises; unoptimised, glibc warns instead.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  # PIE by flags of its own, not POSITION_INDEPENDENT_CODE: that compiles the static libraries
  # with -fPIC, whose calls that may be interposed cost the renderer about 5 %.
  add_compile_options(-fPIE)
  add_link_options(-pie)
endif()
