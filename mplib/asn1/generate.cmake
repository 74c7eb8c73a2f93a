# Runs asn1c on the envelope module into a fresh folder (cmake -P, with ASN1C, MODULE and OUT set).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${ASN1C} -fincludes-quoted ${MODULE}
  WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "asn1c failed on ${MODULE}:\n${out}")
endif()
# The sample converter and its makefile are not part of the library.
file(REMOVE ${OUT}/converter-sample.c ${OUT}/Makefile.am.sample)
