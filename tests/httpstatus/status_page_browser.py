#!/usr/bin/python3
"""The status page in a real browser against the whole program.

kelvarin --headless digipeats frames that kelvarin-sim plays; headless
Chromium (driven through chromedriver) keeps the page open and must see the
heard list and the counters change without a reload. Afterwards the counters
on the page agree with /metrics, read by the Prometheus client's own parser.

  status_page_browser.py --bin build/bin [--screenshot FILE]

Exits 77 (skipped) only when no browser or driver can be had.
"""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

SKIP = 77


def skip(why, install_hint=True):
    hint = (" (scripts/install-deps installs chromium, chromium-driver, python3-selenium and "
            "python3-prometheus-client)") if install_hint else ""
    print(f"SKIPPED: {why}{hint}")
    sys.exit(SKIP)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:
    skip("python3-selenium is not installed")
try:
    from prometheus_client.parser import text_string_to_metric_families
except ImportError:
    skip("python3-prometheus-client is not installed")

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
DRIVER = shutil.which("chromedriver") or (
    "/usr/bin/chromedriver" if os.path.exists("/usr/bin/chromedriver") else None)
if not CHROMIUM or not DRIVER:
    skip("chromium or chromedriver is not installed")

# The frames the simulator plays, from eight seconds on, so that the page is
# open before the first one; then nothing, so the counters settle.
CALLS = ["N0ABC-7"] + [f"N{i}XYZ" for i in range(1, 10)]
SCRIPT = "".join(
    f"at {8 + 1.2 * i:.1f} port 0 {call}>APRS,WIDE2-2:!4903.50N/07201.75W>browser test {i}\n"
    for i, call in enumerate(CALLS))
# One repeat of the first frame: a duplicate to drop.
SCRIPT += f"at {8 + 1.2 * len(CALLS):.1f} port 0 {CALLS[0]}>APRS,WIDE2-2:!4903.50N/07201.75W>browser test 0\n"
FRAMES = len(CALLS) + 1


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def fail(message):
    print("FAILED:", message)
    sys.exit(1)


def wait_for(what, check, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.2)
    fail(f"timed out waiting for {what}")


def metrics(http_port):
    text = urllib.request.urlopen(f"http://127.0.0.1:{http_port}/metrics", timeout=5).read().decode()
    samples = {}
    for family in text_string_to_metric_families(text):
        for sample in family.samples:
            key = (sample.name, tuple(sorted(sample.labels.items())))
            samples[key] = sample.value
    return samples


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--screenshot")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="kelvarin-browser-")
    procs = []
    driver = None
    try:
        with open(os.path.join(work, "traffic.script"), "w") as f:
            f.write(SCRIPT)
        sim = subprocess.Popen(
            [os.path.join(args.bin, "kelvarin-sim"), "--port", "0", "--ports", "2",
             "--script", os.path.join(work, "traffic.script")],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        procs.append(sim)
        line = sim.stdout.readline()
        engine_port = int(line.rsplit(":", 1)[1].split()[0])
        http_port = free_port()
        conf = os.path.join(work, "kelvarin.conf")
        with open(conf, "w") as f:
            f.write("[SETTINGS]\nComputerName=127.0.0.1\nPort=%d\nMYCALL0=N0CALL-10\nWIDEN0=1\n"
                    "MYCALL1=N0CALL-11\nBTIME0=0\nBTIME1=0\nPOSEVERY0=0\nPOSEVERY1=0\n"
                    "HTTPPORT=%d\n" % (engine_port, http_port))
        kel = subprocess.Popen([os.path.join(args.bin, "kelvarin"), "--headless", "--settings", conf],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(kel)

        def listening():
            if kel.poll() is not None:
                fail(f"kelvarin exited with status {kel.returncode}")
            try:
                socket.create_connection(("127.0.0.1", http_port), timeout=1).close()
                return True
            except OSError:
                return False

        wait_for("the status server", listening, 10)

        # /metrics must read cleanly with Prometheus' own parser whatever it holds.
        parsed = metrics(http_port)
        if not any(name == "kelvarin_build_info" for name, _ in parsed):
            fail("/metrics has no kelvarin_build_info")
        print(f"/metrics: {len(parsed)} samples read by the Prometheus parser")

        import json
        status = json.load(urllib.request.urlopen(f"http://127.0.0.1:{http_port}/status.json", timeout=5))
        if "heard" not in status["totals"]:
            fail("/status.json has no heard counter")

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--window-size=1100,1500",
                     f"--user-data-dir={os.path.join(work, 'profile')}"]:
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service(DRIVER), options=options)
        driver.set_page_load_timeout(30)
        driver.get(f"http://127.0.0.1:{http_port}/")
        # A mark that a reload would wipe.
        driver.execute_script("window.kelvarinSamePage = true;")

        def page_counter(name, port):
            return driver.execute_script(
                "var c = document.querySelector('#counters tr[data-counter=\"' + arguments[0] + "
                "'\"] td[data-port=\"' + arguments[1] + '\"]'); return c ? c.textContent : null;",
                name, port)

        def heard_calls():
            return driver.execute_script(
                "return Array.prototype.map.call(document.querySelectorAll('#heard tbody tr'),"
                " function (r) { return r.dataset.call; });")

        wait_for("the page to go live", lambda: page_counter("heard", 1) is not None, 15)
        first = int(page_counter("heard", 1))
        if first >= FRAMES:
            fail(f"the page opened after all the traffic (heard {first})")
        wait_for("N0ABC-7 in the heard list", lambda: "N0ABC-7" in (heard_calls() or []), 30)
        wait_for("the heard counter to grow", lambda: int(page_counter("heard", 1)) > first, 30)
        wait_for("live traffic rows", lambda: driver.execute_script(
            "return document.querySelectorAll('#traffic tbody tr').length") > 0, 10)
        wait_for("every frame counted", lambda: int(page_counter("heard", 1)) == FRAMES, 40)
        if not driver.execute_script("return window.kelvarinSamePage === true;"):
            fail("the page was reloaded")
        # Filtering by call leaves one row.
        box = driver.find_element("id", "filter")
        box.send_keys("n0abc")
        wait_for("the filter", lambda: heard_calls() == ["N0ABC-7"], 5)
        box.clear()
        driver.execute_script("document.getElementById('filter').dispatchEvent(new Event('input'));")

        # The same counters on /metrics, read by Prometheus' parser.
        time.sleep(1.5)  # one more status event after the last frame
        samples = metrics(http_port)
        checks = [("kelvarin_frames_heard_total", "heard"),
                  ("kelvarin_frames_digipeated_total", "digipeated")]
        for metric, counter in checks:
            value = samples.get((metric, (("port", "1"),)))
            shown = page_counter(counter, 1)
            if value is None or shown is None or int(value) != int(shown):
                fail(f"{metric}: /metrics says {value}, the page shows {shown}")
            print(f"{metric}{{port=\"1\"}} = {int(value)} on the page and in /metrics")
        dropped = samples.get(("kelvarin_frames_dropped_total", (("port", "1"), ("reason", "duplicate"))))
        if dropped != 1:
            fail(f"expected one duplicate dropped, /metrics says {dropped}")
        if samples.get(("kelvarin_engine_connected", ())) != 1:
            fail("kelvarin_engine_connected is not 1")
        if args.screenshot:
            driver.execute_script("window.scrollTo(0, 0);")
            driver.save_screenshot(args.screenshot)
            print("screenshot:", args.screenshot)
        print("status page: heard list and counters followed the traffic live; 1 passed, 0 failed")
    finally:
        if driver:
            driver.quit()
        for p in reversed(procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
