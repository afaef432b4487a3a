# A cross build for one Debian architecture (make cross ARCH=...): LV_CROSS_ARCH arm64 or armhf, whose
# libraries are installed beside this machine's (multiarch), or s390x, whose libraries are unpacked in the
# folder LV_CROSS_ROOT. What the build and the tests run of its own goes through qemu-user.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LV_CROSS_ARCH LV_CROSS_ROOT)
if(LV_CROSS_ARCH STREQUAL arm64)
    set(CMAKE_SYSTEM_PROCESSOR aarch64)
    set(triplet aarch64-linux-gnu)
    set(qemu qemu-aarch64-static)
elseif(LV_CROSS_ARCH STREQUAL armhf)
    set(CMAKE_SYSTEM_PROCESSOR arm)
    set(triplet arm-linux-gnueabihf)
    set(qemu qemu-arm-static)
elseif(LV_CROSS_ARCH STREQUAL s390x)
    set(CMAKE_SYSTEM_PROCESSOR s390x)
    set(triplet s390x-linux-gnu)
    set(qemu qemu-s390x-static)
else()
    message(FATAL_ERROR "LV_CROSS_ARCH must be arm64, armhf or s390x, not '${LV_CROSS_ARCH}'")
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})

if(LV_CROSS_ARCH STREQUAL s390x)
    if(NOT IS_DIRECTORY "${LV_CROSS_ROOT}/usr/lib/${triplet}")
        message(FATAL_ERROR "LV_CROSS_ROOT must name the folder of the unpacked s390x libraries "
                            "(scripts/install-deps.sh cross-s390x FOLDER)")
    endif()
    set(libraries ${LV_CROSS_ROOT}/usr/lib/${triplet})
    set(CMAKE_FIND_ROOT_PATH ${LV_CROSS_ROOT})
    set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
    set(ENV{PKG_CONFIG_SYSROOT_DIR} ${LV_CROSS_ROOT})
    # The folder's headers after the cross compiler's own, so that its C library's never take their place.
    set(CMAKE_C_FLAGS_INIT "-idirafter ${LV_CROSS_ROOT}/usr/include/${triplet} -idirafter ${LV_CROSS_ROOT}/usr/include")
    set(CMAKE_CXX_FLAGS_INIT ${CMAKE_C_FLAGS_INIT})
    # What the libraries load in turn, for the linker to resolve (PulseAudio's own in a folder of its own).
    set(CMAKE_EXE_LINKER_FLAGS_INIT
        "-Wl,-rpath-link,${libraries}:${libraries}/pulseaudio:${LV_CROSS_ROOT}/lib/${triplet}")
    set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu} -L ${LV_CROSS_ROOT})
else()
    set(libraries /usr/lib/${triplet})
    # The target's dynamic loader and C library of this machine's multiarch packages, the two of one build:
    # the cross compiler's own copy in /usr/TRIPLET is of another build, and they share their inner layout.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu})
endif()
set(ENV{PKG_CONFIG_LIBDIR} ${libraries}/pkgconfig:${LV_CROSS_ROOT}/usr/share/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
