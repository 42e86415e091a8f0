# Default ROM images: the free replacement ROM of Debian's opense-basic package, under the
# names the emulator looks for beside its program. A user may drop original images in their place.
find_file(KROVEL_OPENSE_ROM opense.rom PATHS /usr/share/spectrum-roms NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(KROVEL_OPENSE_STUB_ROM opense-stub.rom PATHS /usr/share/spectrum-roms NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

# krovel_copy_roms(DIR): put spectrum.rom, zx128_0.rom and zx128_1.rom into DIR at configure time.
function(krovel_copy_roms dir)
  if(NOT KROVEL_OPENSE_ROM OR NOT KROVEL_OPENSE_STUB_ROM)
    message(WARNING "opense-basic ROM images not found; run scripts/deps.sh")
    return()
  endif()
  file(MAKE_DIRECTORY ${dir})
  configure_file(${KROVEL_OPENSE_ROM} ${dir}/spectrum.rom COPYONLY)
  configure_file(${KROVEL_OPENSE_ROM} ${dir}/zx128_1.rom COPYONLY)
  configure_file(${KROVEL_OPENSE_STUB_ROM} ${dir}/zx128_0.rom COPYONLY)
endfunction()
