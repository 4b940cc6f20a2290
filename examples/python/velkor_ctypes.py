"""Calls the shared libvelkor from Python through ctypes, with no module to build.

    python3 velkor_ctypes.py 'The GIRL said café'            (LD_LIBRARY_PATH may name the library's folder)
"""
import ctypes
import sys

velkor = ctypes.CDLL("libvelkor.so.1")

velkor.velkor_translate.restype = ctypes.c_void_p
velkor.velkor_translate.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t,
                                    ctypes.POINTER(ctypes.c_size_t)]
velkor.velkor_version.restype = ctypes.c_char_p
velkor.velkor_free.argtypes = [ctypes.c_void_p]

ENGLISH_TO_VELKOR, VELKOR_TO_ENGLISH = 0, 1
PIPELINE, CLASSIC = 0, 1


def translate(text, direction=ENGLISH_TO_VELKOR, rules=PIPELINE):
    data = text.encode("utf-8")
    size = ctypes.c_size_t()
    result = velkor.velkor_translate(direction, rules, data, len(data), ctypes.byref(size))
    if not result:
        raise MemoryError("velkor_translate failed")
    try:
        return ctypes.string_at(result, size.value).decode("utf-8")
    finally:
        velkor.velkor_free(result)


if __name__ == "__main__":
    for text in sys.argv[1:]:
        print(translate(text))
    print("libvelkor", velkor.velkor_version().decode())
