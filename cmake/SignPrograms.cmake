# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once it has put the stripped programs into its staging folder, before it packs
# them: with FOURMEND_SIGN_KEY and FOURMEND_SIGN_CERT in the environment (an Authenticode key and
# its certificate chain, PEM files), every .exe gets a signature, so that the ZIP and an
# installer made from the same staging folder hold signed programs. Without them it does nothing.
if(NOT DEFINED ENV{FOURMEND_SIGN_KEY})
    return()
endif()
if(NOT DEFINED ENV{FOURMEND_SIGN_CERT})
    message(FATAL_ERROR "FOURMEND_SIGN_KEY is given without FOURMEND_SIGN_CERT, its certificate")
endif()

file(GLOB_RECURSE programs ${CPACK_TEMPORARY_DIRECTORY}/*.exe)
if(NOT programs)
    message(FATAL_ERROR "There is no program to sign in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
    execute_process(
        COMMAND osslsigncode sign -key $ENV{FOURMEND_SIGN_KEY} -certs $ENV{FOURMEND_SIGN_CERT}
            -h sha256 -n Fourmend -in ${program} -out ${program}.signed
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Could not sign ${program}: ${output}")
    endif()
    file(RENAME ${program}.signed ${program})
endforeach()
