# A first key map so the keyboard plays at once; a map the user changed is never overwritten.
if(NOT EXISTS "${KEYMAP}")
    file(COPY_FILE "${DEFAULT}" "${KEYMAP}")
endif()
