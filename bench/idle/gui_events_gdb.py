# Loaded into gdb by idle_cost.py --events: counts the events the program's GUI thread handles,
# by event type, receiver class and what the event runs (a timer's owner, a queued call's slot),
# without stopping the thread for more than the breakpoint's own cost. Reads Qt 6's x86-64
# object layouts: QObject's private data (its parent at +16), QEvent's type at +8, a slot
# object (reference count, then its function) among the first members of a queued call or a
# single-shot timer. The counts are printed when the program is interrupted.
import collections
import re

import gdb

COUNTS = collections.Counter()
TYPES = {1: "Timer", 12: "Paint", 43: "MetaCall", 52: "DeferredDelete", 77: "UpdateRequest", 78: "UpdateLater",
         71: "ChildRemoved", 68: "ChildAdded", 69: "ChildPolished", 76: "LayoutRequest", 14: "Resize",
         13: "Move", 17: "Show", 18: "Hide", 183: "PolishRequest", 75: "Polish", 121: "ApplicationActivate",
         24: "WindowActivate", 25: "WindowDeactivate", 8: "FocusIn", 9: "FocusOut", 10: "Enter", 11: "Leave",
         5: "MouseMove", 110: "ToolTip", 129: "HoverMove", 127: "HoverEnter", 128: "HoverLeave",
         74: "StyleChange", 98: "EnabledChange", 184: "ToolTipChange", 22: "ThreadChange", 50: "SockAct", 99: "ActivationChange", 105: "WindowStateChange", 214: "PlatformSurface"}


def word(address):
    return int.from_bytes(bytes(gdb.selected_inferior().read_memory(address, 8)), "little")


def symbol(address):
    text = gdb.execute(f"info symbol {address:#x}", to_string=True).strip()
    if text.startswith("No symbol"):
        return f"{address:#x}"
    text = re.sub(r" in section .*$", "", text)
    text = re.sub(r" \+ \d+$", "", text)
    return text.replace("vtable for ", "")


def class_of(obj):
    """The object's dynamic class from its type information, which stays when symbols do not."""
    if not obj:
        return "-"
    try:
        mangled = gdb.selected_inferior().read_memory(word(word(word(obj) - 8) + 8), 200).tobytes()
        # Demangled by idle_cost.py (c++filt): a command run from a breakpoint's stop ended the run.
        return "_ZTS" + mangled.split(b"\0", 1)[0].decode()
    except (gdb.error, UnicodeDecodeError):
        try:
            return symbol(word(obj))
        except gdb.error:
            return f"{obj:#x}"


def slot_in(address, words):
    """The function a slot object among the first `words` words at `address` calls: a slot
    object is a reference count followed by its implementation function."""
    for offset in range(0, 8 * words, 8):
        try:
            candidate = word(address + offset)
            if candidate < 0x10000:
                continue
            name = symbol(word(candidate + 8))
        except gdb.error:
            continue
        if "Object<" in name and "impl" in name:
            # Template arguments say which function or lambda the slot object calls.
            name = re.sub(r"QtPrivate::Q(Callable|Functor|Slot)Object<", "", name)
            return name[:200]
    return "-"


class NotifyBreakpoint(gdb.Breakpoint):
    def stop(self):
        try:
            frame = gdb.selected_frame()
            receiver = int(frame.read_register("rdi"))
            event = int(frame.read_register("rsi"))
            kind = int.from_bytes(bytes(gdb.selected_inferior().read_memory(event + 8, 2)), "little")
            name = class_of(receiver)
            detail = ""
            if kind == 1 and name.endswith("16QSingleShotTimer"):
                detail = slot_in(receiver + 16, 6)
            elif kind == 43:
                detail = slot_in(event + 16, 5)
            else:
                detail = "in " + class_of(word(word(receiver + 8) + 16))
            COUNTS[(TYPES.get(kind, str(kind)), name, detail)] += 1
        except Exception as error:  # noqa: BLE001 -- an exception here would stop the program
            COUNTS[("unreadable", type(error).__name__ + ": " + str(error)[:80], "")] += 1
        return False


def report():
    total = sum(COUNTS.values())
    print(f"GUI-THREAD-EVENTS {total}")
    for (kind, name, detail), count in COUNTS.most_common(60):
        print(f"  {count:6d}  {kind:14s} {name}  {detail}")


NotifyBreakpoint("QCoreApplication::notifyInternal2", internal=False).thread = 1
