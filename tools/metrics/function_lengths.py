#!/usr/bin/env python3
"""Function lengths of C++ sources: every function body at namespace or class level, in lines
from its signature's first line to its closing brace; prints the longest and the percentiles."""
import re
import sys
from pathlib import Path


def strip(text):
    # Comments, string and character literals become spaces; line breaks stay.
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == '"' and re.match(r'R"([^(]*)\(', text[i - 1:i + 20] if i else ""):
            i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + re.sub(r"[^\n]", " ", text[i + 1:j]) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


SCOPE = re.compile(r"\b(namespace|class|struct|union|enum)\b[^()]*$|\bextern\s*$")


def functions(path):
    text = strip(Path(path).read_text())
    stack = []  # 'scope', 'func', 'other'
    head_start = 0
    found = []
    starts = []
    for i, c in enumerate(text):
        if c == "{":
            inside = any(k == "func" for k in stack)
            head = text[head_start:i]
            kind = "other"
            if not inside:
                h = head.strip()
                if SCOPE.search(h) or not h:
                    kind = "scope"
                elif "(" in h and not h.rstrip().endswith("=") and not re.search(r"=\s*$", h):
                    kind = "func"
            stack.append(kind)
            starts.append((i, head_start))
            if not inside:
                head_start = i + 1
        elif c == "}":
            if not stack:
                continue
            kind = stack.pop()
            pos, hs = starts.pop()
            if kind == "func":
                first = len(text[:hs]) + len(text[hs:pos]) - len(text[hs:pos].lstrip())
                line0 = text.count("\n", 0, first) + 1
                line1 = text.count("\n", 0, i) + 1
                name = re.findall(r"([~\w:]+)\s*\(", text[hs:pos])
                found.append((line1 - line0 + 1, f"{path}:{line0}", name[0] if name else "?"))
            if not any(k == "func" for k in stack):
                head_start = i + 1
        elif c == ";" and not any(k == "func" for k in stack):
            head_start = i + 1
        elif c == ":" and not any(k == "func" for k in stack):
            # access specifiers end a head
            if re.search(r"\b(public|private|protected)\s*$", text[head_start:i]):
                head_start = i + 1
    return found


def main():
    paths = []
    for arg in sys.argv[1:] or ["tables/shedding"]:
        p = Path(arg)
        paths += sorted(p.rglob("*.cpp")) + sorted(p.rglob("*.h")) if p.is_dir() else [p]
    all_functions = [f for p in paths for f in functions(p)]
    lengths = sorted(f[0] for f in all_functions)
    if not lengths:
        print("no functions")
        return
    def pct(q):
        return lengths[min(len(lengths) - 1, int(q * len(lengths)))]
    print(f"functions {len(lengths)}  p50 {pct(0.5)}  p90 {pct(0.9)}  max {lengths[-1]}")
    for length, where, name in sorted(all_functions, reverse=True)[:int(sys.argv[0] and 10)]:
        print(f"  {length:4d}  {name}  {where}")


if __name__ == "__main__":
    main()
