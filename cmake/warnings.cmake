# Warnings for the project's own code; third-party code is added before this file is included.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(TAVIQ_WERROR)
  add_compile_options(-Werror)
endif()
