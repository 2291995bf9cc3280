# Compresses a file as Debian wants it in a package: at the highest level and
# without a name or time stamp, so the same input always gives the same bytes.
# cmake -DINPUT=file -DOUTPUT=file.gz -P gzip_file.cmake
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -9nc ${INPUT} OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
