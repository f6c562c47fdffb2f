#!/usr/bin/env python3
"""check-test-waits.py [TESTS_DIR] -- fails when a test source sleeps
outside a loop.

A test that waits for a program's progress waits for a sign the program
gives (a frame count it writes, a line in a file, a socket answer) inside a
polling loop with a limit: a fixed sleep before looking passes on a quiet
machine and fails on a busy one.  So every call of sleep, usleep,
sleep_for, sleep_until, nanosleep or SDL_Delay in tests/*.cpp and tests/*.h must
stand inside the body of a for, while or do loop (whose limit the reader of the
loop checks), or be named in ALLOWED below with the reason it waits on
something other than a program's progress.  Prints each call found outside
a loop, file:line and the line, and exits 1 when there is one."""
import os
import re
import sys

# (file name, text on the line of the call, why it is no wait for progress)
ALLOWED = [
    ("test_WINDOWS_output_program.cpp", "usleep(20000)",
     "paces each frame of an in-process run to its simulated time, so the sound has a length to measure"),
    ("test_KL_SOUND_speech.cpp", "milliseconds(600)",
     "lets a message sound for a stretch of wall time that the test then finds in the capture"),
    ("test_KL_SOUND_speech.cpp", "milliseconds(800)",
     "gives the device wall time to play, in a test that hears nothing with speech off"),
    ("test_KL_NET.cpp", "usleep(20000)",
     "in-process: lets the kernel deliver a loopback datagram the test itself sent before one receive walk"),
]

CALL = re.compile(r'\b(usleep|sleep|sleep_for|sleep_until|nanosleep|SDL_Delay)\s*\(')
LOOP_HEAD = re.compile(r'^(for|while|do)\b')


def code_only(text):
    """The text with comments, strings and character literals blanked, line
    breaks kept, so positions and line numbers stay."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(')' + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(c + ' ' * (j - i - 2) + c if j - i >= 2 else ' ' * (j - i))
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def statement_head(code, at):
    """The statement text before position `at`, back to the last ';', '{'
    or '}' outside parentheses."""
    depth, i = 0, at - 1
    while i >= 0:
        c = code[i]
        if c == ')':
            depth += 1
        elif c == '(':
            if depth == 0:
                break
            depth -= 1
        elif c in ';{}' and depth == 0:
            break
        i -= 1
    return code[i + 1:at].strip()


def calls_outside_loops(text):
    code = code_only(text)
    stack = []   # one entry per open brace: True when it opens a loop's body
    found = []
    for i, c in enumerate(code):
        if c == '{':
            stack.append(bool(LOOP_HEAD.match(statement_head(code, i))))
        elif c == '}':
            if stack:
                stack.pop()
        elif c in 'usnS' and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] == '_')):
            m = CALL.match(code, i)
            if not m:
                continue
            head = statement_head(code, i)
            if any(stack) or LOOP_HEAD.match(head) or re.search(r'\b(for|while)\s*\(', head):
                continue
            found.append(code.count('\n', 0, i) + 1)
    return found


def main():
    tests = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'tests')
    bad = 0
    for name in sorted(os.listdir(tests)):
        if not name.endswith(('.cpp', '.h')):
            continue
        path = os.path.join(tests, name)
        text = open(path, encoding='utf-8', errors='replace').read()
        lines = text.split('\n')
        for line in calls_outside_loops(text):
            src = lines[line - 1]
            if any(name == f and what in src for f, what, _ in ALLOWED):
                continue
            print(f"{path}:{line}: a sleep outside a polling loop: {src.strip()}")
            bad += 1
    if bad:
        print(f"{bad} sleep(s) outside a loop: wait for a sign the program gives, in a loop with a limit")
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
