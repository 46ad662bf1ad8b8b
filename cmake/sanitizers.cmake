# TOLVARINE_SANITIZE applies to every target of the build tree, so a sanitizer run covers all of it.
if(TOLVARINE_SANITIZE)
  add_compile_options(-fsanitize=${TOLVARINE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${TOLVARINE_SANITIZE})
endif()
